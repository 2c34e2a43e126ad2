/*
 * Opens a prompt when a tagged obstacle touches the trigger, with a picture chosen by the
 * director's z. YesPressed() takes one from the static HoneyCount of GMLevel17, the same counter
 * the level collects into, and falls through to NoPressed() when there is less than one.
 */
#include "levels/Level17Triggering.h"

#include "levels/Panels.h"
#include "shell/Vocabulary.h"

#include "platform/GameObject.h"

namespace game {

void Level17Triggering::onTriggerEnter(hp::GameObject& other) {
    if (!other.compareTag(tag::Level17Obstacle)) return;
    // Without a director x keeps its earlier value, which is 0 at first and selects Image1.
    if (const GMLevel17* gm17 = Level17GM.get()) x = gm17->z;
    levels::setShown(Level17ObstacleCanvas, true);
    // Kinds 0 to 2 have their own pictures; anything else shows the fourth.
    levels::setShown(Image1, x == 0);
    // All four pictures are set on every contact, so the one from the last contact goes off: x ==
    // 1 leaves just Image2 on.
    levels::setShown(Image2, x == 1);
    levels::setShown(Image3, x == 2);
    levels::setShown(Image4, x < 0 || x > 2);
}

void Level17Triggering::YesPressed() {
    if (GMLevel17::HoneyCount >= 1) {
        GMLevel17::HoneyCount -= 1;
        levels::setShown(Level17ObstacleCanvas, false);
    } else {
        NoPressed();
    }
}

void Level17Triggering::NoPressed() {
    levels::setShown(Level17ObstacleCanvas, false);
    levels::setShown(GameOverPanel, true);
}

void Level17Triggering::describe(hp::ClassBuilder<Level17Triggering>& c) {
    c.field("Level17ObstacleCanvas", &Level17Triggering::Level17ObstacleCanvas)
        .field("GameOverPanel", &Level17Triggering::GameOverPanel)
        .field("Level17GM", &Level17Triggering::Level17GM)
        .field("Image1", &Level17Triggering::Image1)
        .field("Image2", &Level17Triggering::Image2)
        .field("Image3", &Level17Triggering::Image3)
        .field("Image4", &Level17Triggering::Image4)
        .method("YesPressed", &Level17Triggering::YesPressed)
        .method("NoPressed", &Level17Triggering::NoPressed);
}

} // namespace game
