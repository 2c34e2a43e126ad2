/*
 * Counts a collected coin in the static counter of GMLevel1, spawns the effect at the coin's
 * position and then removes the coin.
 */
#include "pickups/CoinTriggerScript.h"

#include "levels/GMLevel1.h"
#include "shell/Vocabulary.h"

namespace game {

void CoinTriggerScript::onTriggerEnter(hp::GameObject& other) {
    if (!other.compareTag(tag::MyPlayer)) return;
    GMLevel1::coinCounter += 1;
    spawn(ParticleSystem, gameObject().position());
    destroy(gameObject());
}

void CoinTriggerScript::describe(hp::ClassBuilder<CoinTriggerScript>& c) {
    c.field("ParticleSystem", &CoinTriggerScript::ParticleSystem);
}

} // namespace game
