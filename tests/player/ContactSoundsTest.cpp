/*
 * Drops a player onto a single thing and compares the sounds played with the one expected for its
 * tag, its contact kind and the movement class in use. Each case gets a new world, so its sound
 * list starts empty.
 */
#include "PlayerScene.h"

#include <gtest/gtest.h>

using player_test::playerObject;
using testing_support::TestWorld;

namespace {

// The sounds played while the player, under gravity, drops onto a thing just below it.
std::vector<std::string> soundsLandingOn(const std::string& movement, const std::string& tag,
                                         bool trigger) {
    TestWorld w;
    // The thing is 1 high and centred at -1.6, so its top is at -1.1. Half a second of free fall
    // covers about 1.2 units, enough to close a small gap.
    w.addScene("[" +
               playerObject(R"({"type": ")" + movement +
                            R"(", "JumpSound": "jump", "CoinSound": "coin", "HitSound": "hit"})") +
               R"(, {"name": "Thing", "tag": ")" + tag +
               R"(", "position": [0, -1.6], "collider": {"size": [4, 1], "trigger": )" +
               (trigger ? "true" : "false") + "}}]");
    w.start();
    w.seconds(0.5);
    return w.engine().services().audio().played();
}

// The running controls hear solid contacts, the standing ones trigger contacts.
TEST(ContactSounds, CoinForPickupsHitForEnemiesAndObstacles) {
    struct Case {
        const char* movement;
        const char* tag;
        bool trigger;
        const char* sound; // null: none
    };
    // The silent rows matter as much as the others: each class ignores the other contact kind, and
    // the tags Ground and Coin have no sound.
    for (Case c : {Case{"PlayerMovement", "Pickup", false, "coin"},
                   Case{"PlayerMovement", "Enemy", false, "hit"},
                   Case{"PlayerMovement", "Obstacle", false, "hit"},
                   Case{"PlayerMovement", "Ground", false, nullptr},
                   Case{"PlayerMovement", "Pickup", true, nullptr},
                   Case{"PlayerMovement", "Enemy", true, nullptr},
                   Case{"PlayerMovement1", "Pickup", true, "coin"},
                   Case{"PlayerMovement1", "Enemy", true, "hit"},
                   Case{"PlayerMovement1", "Obstacle", true, "hit"},
                   Case{"PlayerMovement1", "Coin", true, nullptr},
                   Case{"PlayerMovement1", "Pickup", false, nullptr}}) {
        SCOPED_TRACE(std::string(c.movement) + ": " + c.tag + (c.trigger ? " trigger" : " solid"));
        const auto played = soundsLandingOn(c.movement, c.tag, c.trigger);
        // The whole list is compared, so the right sound played twice fails too.
        if (c.sound)
            EXPECT_EQ(played, std::vector<std::string>{c.sound});
        else
            EXPECT_TRUE(played.empty());
    }
}

} // namespace
