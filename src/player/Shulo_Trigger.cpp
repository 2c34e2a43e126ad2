#include "player/Shulo_Trigger.h"

#include "levels/GMLevel1.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "player/PlayerHealth.h"
#include "shell/GameManagerSingleton.h"
#include "shell/PauseMenu.h"
#include "shell/Vocabulary.h"

#include <limits>

namespace game {

void Shulo_Trigger::start() {
    PHealth = gameObject().getBehaviour<PlayerHealth>();
    if (hp::GameObject* found = findWithTag(tag::Canvas)) canvas = found->ref();
    spriteRenderer = gameObject().sprite();
}

void Shulo_Trigger::onTriggerEnter(hp::GameObject& other) {
    if (i != 1) return;
    // One tag per object, so at most one of these matches; each stands on its own.
    if (other.compareTag(tag::Obstacle) && PHealth) Damage(PHealth->obstacleDamageAmount);
    if (other.compareTag(tag::KillPlatform) && PHealth) Damage(PlayerHealth::kKillPlatformDamage);
    if (other.compareTag(tag::LevelEnd)) {
        hp::GameObject* root = canvas.get();
        if (PauseMenu* menu = root ? root->getBehaviour<PauseMenu>() : nullptr)
            menu->ShowLevelEnd();
    }
    if (other.compareTag(tag::Enemy) && PHealth) Damage(PHealth->enemyDamageAmount);
    if (other.compareTag(tag::Health) && PHealth) {
        PHealth->HealthAmount = PlayerHealth::kFull;
        destroy(other);
    }
    if (other.compareTag(tag::Coin)) {
        ++GMLevel1::coinCounter;
        ++coins_;
        // A full purse stays full: a signed overflow would turn the bank negative.
        if (GameManagerSingleton::coinsSell < std::numeric_limits<int>::max())
            ++GameManagerSingleton::coinsSell;
        // Without an effect template the coin still counts; it just vanishes quietly.
        spawn(particleSystem, gameObject().position());
        destroy(other);
    }
}

void Shulo_Trigger::Damage(float amount) {
    // A finished level is won: a creature or the river behind the panel cannot undo it.
    if (PauseMenu::finishedOn(canvas)) return;
    ++hits_;
    PHealth->HealthAmount -= amount;
    if (spriteRenderer) startSequence(RedChanged());
}

// Flashes are not merged: an earlier one may turn the sprite white during a later one.
hp::Sequence Shulo_Trigger::RedChanged() {
    hp::Color flash = hp::Color::red();
    // Half strength: halfway between white and red.
    if (services().preferences().reducedFlashing) flash = {1, 0.5f, 0.5f, 1};
    spriteRenderer->tint = flash;
    co_await hp::wait(kFlashSeconds);
    spriteRenderer->tint = hp::Color::white();
}

void Shulo_Trigger::describe(hp::ClassBuilder<Shulo_Trigger>& c) {
    c.field("i", &Shulo_Trigger::i).field("particleSystem", &Shulo_Trigger::particleSystem);
}

} // namespace game
