/*
 * Passes the player's arrival at the level end on to the object tagged Canvas as a message;
 * without such an object nothing happens.
 */
#include "levels/LevelEnder.h"

#include "shell/Vocabulary.h"

#include "platform/objects/GameObject.h"

namespace game {

void LevelEnder::start() {
    canvas = hp::ObjectRef(findWithTag(tag::Canvas));
}

void LevelEnder::onTriggerEnter(hp::GameObject& other) {
    if (!other.compareTag(tag::Player)) return;
    if (hp::GameObject* c = canvas.get()) c->sendMessage(message::ShowLevelEnd);
}

void LevelEnder::describe(hp::ClassBuilder<LevelEnder>& c) {
    c.field("canvas", &LevelEnder::canvas);
}

} // namespace game
