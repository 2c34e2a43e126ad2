/*
 * Moves two walkers along their own negative x axis, at a pace that hangs on whether a player is
 * walking. The snake reads a flag shared by the whole player class, while the other asks the
 * player object it looked up at start.
 */
#include "creatures/Walkers.h"

#include "creatures/Motion.h"
#include "player/PlayerMovement.h"
#include "player/PlayerMovement1.h"
#include "shell/Vocabulary.h"

namespace game {

float Snake_Movement_AI::pace() const {
    return PlayerMovement1::IsWalking ? SpeedOfMovement * 2 : SpeedOfMovement;
}

void Snake_Movement_AI::update() {
    moveInOwnAxes(gameObject(), {-pace() * deltaTime(), 0});
}

// As long as she walks as she does now.
void Snake_Movement_AI::foresee(Course& course) const {
    // A velocity, not a step: the course multiplies it by the time looked ahead, so no frame time
    // belongs here.
    course.drift(ownAxes(gameObject(), {-pace(), 0}));
}

void Shulo_Movement_AI::start() {
    if (hp::GameObject* found = find(kPlayerName)) player = found->ref();
}

bool Shulo_Movement_AI::playerWalks() const {
    // Resolved anew on each call; a missing player or one without the behaviour counts as not
    // walking, so the creature stands still.
    hp::GameObject* p = player.get();
    const PlayerMovement* movement = p ? p->getBehaviour<PlayerMovement>() : nullptr;
    return movement && movement->isWalking;
}

void Shulo_Movement_AI::update() {
    if (playerWalks()) moveInOwnAxes(gameObject(), {-SpeedOfMovement * deltaTime(), 0});
}

void Shulo_Movement_AI::foresee(Course& course) const {
    if (playerWalks()) course.drift(ownAxes(gameObject(), {-SpeedOfMovement, 0}));
}

void Snake_Movement_AI::describe(hp::ClassBuilder<Snake_Movement_AI>& c) {
    c.field("SpeedOfMovement", &Snake_Movement_AI::SpeedOfMovement, kMoverSpeeds);
}

void Shulo_Movement_AI::describe(hp::ClassBuilder<Shulo_Movement_AI>& c) {
    c.field("SpeedOfMovement", &Shulo_Movement_AI::SpeedOfMovement, kMoverSpeeds);
}

} // namespace game
