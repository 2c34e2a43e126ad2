/*
 * Moves an object sideways with the player: start stores the starting x distance, and update adds
 * it to the player's current x. The player is held as a reference and resolved again each frame;
 * when that gives null, the follower stays where it is.
 */
#include "player/Followers.h"

#include "platform/base/Log.h"
#include "platform/objects/GameObject.h"
#include "shell/Vocabulary.h"

namespace game {

void CameraFollow::start() {
    hp::GameObject* found = find(kPlayerName);
    if (!found) return;
    player = found->ref();
    // Own x minus the player's: 3 and -2 store 5, so a player at 10 puts this at 15.
    offset = gameObject().position().x - found->position().x;
}

void CameraFollow::update() {
    const hp::GameObject* target = player.get();
    if (!target) return;
    const hp::Vec3 own = gameObject().position();
    gameObject().setPosition(hp::Vec3{target->position().x + offset, own.y, own.z});
}

void CameraFollow::describe(hp::ClassBuilder<CameraFollow>&) {}

void PlayerFollow::start() {
    hp::GameObject* found = findWithTag(tag::Player);
    if (!found) {
        hp::Log::info(logtext::NoPlayer);
        return;
    }
    playerTransform = found->ref();
    offsetX = gameObject().position().x - found->position().x;
}

void PlayerFollow::update() {
    const hp::GameObject* target = playerTransform.get();
    if (!target) return;
    const hp::Vec3 own = gameObject().position();
    gameObject().setPosition(hp::Vec3{target->position().x + offsetX, own.y, kDepth});
}

void PlayerFollow::describe(hp::ClassBuilder<PlayerFollow>&) {}

} // namespace game
