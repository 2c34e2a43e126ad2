/*
 * Moves a wooden platform that enters the trigger onto the position of groundPoint; with no such
 * object, the platform stays where it is.
 */
#include "scenery/Level3GroundLooper.h"

#include "shell/Vocabulary.h"

namespace game {

void Level3GroundLooper::onTriggerEnter(hp::GameObject& other) {
    if (!other.compareTag(tag::WoodPlatform)) return;
    if (hp::GameObject* point = groundPoint.get()) other.setPosition(point->position());
}

void Level3GroundLooper::describe(hp::ClassBuilder<Level3GroundLooper>& c) {
    c.field("groundPoint", &Level3GroundLooper::groundPoint);
}

} // namespace game
