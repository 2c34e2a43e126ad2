#include "scenery/Level3GroundLooper.h"

#include "shell/Vocabulary.h"

namespace game {

void Level3GroundLooper::onTriggerEnter(hp::GameObject& other) {
    if (!other.compareTag(tag::WoodPlatform)) return;
    if (hp::GameObject* point = groundPoint.get()) other.setPosition(point->position());
}

} // namespace game
