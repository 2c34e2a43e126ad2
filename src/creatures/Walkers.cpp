/*
 * Two behaviours that move an object left in its own axes, with a player's walking deciding the
 * pace. One reads a static flag; the other asks a component of the player it found at start.
 */
#include "creatures/Walkers.h"

#include "creatures/Motion.h"
#include "player/PlayerMovement.h"
#include "player/PlayerMovement1.h"
#include "shell/Vocabulary.h"

namespace game {

void Snake_Movement_AI::update() {
    float d = SpeedOfMovement * deltaTime();
    // With a speed of 3 and a frame of 0.02 s, the step grows from 0.06 to 0.12.
    if (PlayerMovement1::IsWalking) d *= 2;
    moveInOwnAxes(gameObject(), {-d, 0});
}

void Shulo_Movement_AI::start() {
    if (hp::GameObject* found = find(kPlayerName)) player = found->ref();
}

void Shulo_Movement_AI::update() {
    // With no player, or no PlayerMovement on it, the creature stands still.
    hp::GameObject* p = player.get();
    const PlayerMovement* movement = p ? p->getBehaviour<PlayerMovement>() : nullptr;
    if (movement && movement->isWalking)
        moveInOwnAxes(gameObject(), {-SpeedOfMovement * deltaTime(), 0});
}

void Snake_Movement_AI::describe(hp::ClassBuilder<Snake_Movement_AI>& c) {
    c.field("SpeedOfMovement", &Snake_Movement_AI::SpeedOfMovement, kMoverSpeeds);
}

void Shulo_Movement_AI::describe(hp::ClassBuilder<Shulo_Movement_AI>& c) {
    c.field("SpeedOfMovement", &Shulo_Movement_AI::SpeedOfMovement, kMoverSpeeds);
}

} // namespace game
