/*
 * Checks two followers that copy the player's x at the offset they started with, keep their own
 * height and sit at z -10. CameraFollow finds the player by name, PlayerFollow by tag. Both are
 * placed by the same JSON fragment, and the tests move the player and compare positions.
 */
#include "PlayerScene.h"

#include "player/PlayerMovement.h"

#include <gtest/gtest.h>

using player_test::playerObject;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Begins with a comma because it is appended after the player inside the scene's array. With the
// player at x 0 the offsets are 3 and -2.
const std::string kFollowers = R"(,
    {"name": "Camera", "position": [3, 1, -10], "camera": {}, "behaviours": [{"type": "CameraFollow"}]},
    {"name": "Sky", "position": [-2, 4, 0], "behaviours": [{"type": "PlayerFollow"}]})";

TEST(Followers, KeepTheirStartingOffsetAndHeightWhileThePlayerRunsAndJumps) {
    TestWorld w;
    w.addScene("[" + playerObject(R"({"type": "PlayerMovement", "speed": 0.1, "jumpSpeed": 10})") +
               kFollowers + "]");
    w.start();
    w.frames(1);
    hp::GameObject& camera = w.object("Camera");
    hp::GameObject& sky = w.object("Sky");
    EXPECT_EQ(sky.position().z, -10);

    auto& move = w.behaviour<game::PlayerMovement>("Player");
    move.ForwardPressed();
    move.JumpPressed();
    // Checked after every frame, so a follower lagging one frame behind the player would fail.
    for (int n = 0; n < 40; ++n) {
        w.frames(1);
        const hp::Vec3 p = w.object("Player").position();
        ASSERT_NEAR(camera.position().x - p.x, 3, 1e-4f);
        ASSERT_EQ(camera.position().y, 1);
        ASSERT_EQ(camera.position().z, -10);
        ASSERT_NEAR(sky.position().x - p.x, -2, 1e-4f);
        ASSERT_EQ(sky.position().y, 4);
        ASSERT_EQ(sky.position().z, -10);
    }
    // Shows that the player really ran and rose; otherwise the loop would hold for a player
    // standing still.
    EXPECT_GT(w.object("Player").position().x, 1);
    EXPECT_GT(w.object("Player").position().y, 0.5f);
}

TEST(Followers, OneFindsThePlayerByNameTheOtherByTag) {
    struct Case {
        const char* name;
        const char* tag;
        bool cameraFollows, skyFollows;
    };
    for (Case c : {Case{"Player", "Untagged", true, false}, Case{"Hero", "Player", false, true},
                   Case{"Hero", "Untagged", false, false}}) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.tag);
        // Created before the world, so messages logged at start are captured.
        LogCapture log;
        TestWorld w;
        w.addScene(R"([{"name": ")" + std::string(c.name) + R"(", "tag": ")" + c.tag +
                   R"(", "position": [0, 0]})" + kFollowers + "]");
        w.start();
        w.frames(3);
        w.object(c.name).setPosition(hp::Vec2{10, 5});
        w.frames(3);
        // The player moves 10 along x, so 3 becomes 13 and -2 becomes 8; its y of 5 is ignored.
        EXPECT_EQ(w.object("Camera").position(),
                  (c.cameraFollows ? hp::Vec3{13, 1, -10} : hp::Vec3{3, 1, -10}));
        EXPECT_EQ(w.object("Sky").position(),
                  (c.skyFollows ? hp::Vec3{8, 4, -10} : hp::Vec3{-2, 4, 0}));
        // Six frames have run, so a count of 1 also shows that the message is not repeated each
        // frame.
        EXPECT_EQ(log.count("Couldn't find player gameobject"), c.skyFollows ? 0 : 1);
    }
}

} // namespace
