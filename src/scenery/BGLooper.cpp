#include "scenery/BGLooper.h"

#include "shell/Vocabulary.h"

#include <array>
#include <string_view>

namespace game {

namespace {
struct Row {
    std::string_view tag;
    float BGLooper::*count;
    // Some rows land a little short of their end so that neighbours overlap, not gap.
    float shortBy; // in piece widths
};

constexpr std::array kRows{
    Row{tag::Background, &BGLooper::noOfBG, 0.03f}, Row{tag::Tree, &BGLooper::noOfTree, 0.0f},
    Row{tag::Bush, &BGLooper::noOfBush, 0.03f},     Row{tag::Ground, &BGLooper::noOfGround, 0.03f},
    Row{tag::Water, &BGLooper::noOfWater, 0.0f},
};

constexpr std::array kRemoved{tag::Enemy, tag::Obstacle, tag::Pickup};
} // namespace

void BGLooper::onTriggerEnter(hp::GameObject& other) {
    for (std::string_view removed : kRemoved)
        if (other.compareTag(removed)) {
            destroy(other);
            return;
        }
    for (const Row& row : kRows) {
        if (!other.compareTag(row.tag)) continue;
        // Only a real piece knows its width: one without a picture or a box stays put.
        if (!other.sprite() || !other.collider()) return;
        const float w = other.spriteBounds().size().x;
        const hp::Vec3 p = other.position();
        other.setPosition(hp::Vec3{p.x + w * (this->*row.count) - row.shortBy * w, p.y, p.z});
        return;
    }
}

void BGLooper::describe(hp::ClassBuilder<BGLooper>& c) {
    c.field("noOfBG", &BGLooper::noOfBG)
        .field("noOfTree", &BGLooper::noOfTree)
        .field("noOfBush", &BGLooper::noOfBush)
        .field("noOfGround", &BGLooper::noOfGround)
        .field("noOfWater", &BGLooper::noOfWater);
}

} // namespace game
