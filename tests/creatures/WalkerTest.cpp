/*
 * Checks creatures that crawl, walk, wander or bob by comparing their positions with speed times
 * game time. The snake reads a static walking flag that the tests set directly, while the walker
 * depends on the movement behaviour of a player object, which the tests drive through its button
 * methods. Changes of flag, button or time scale are made between frames and take effect on the
 * next one. Frame lengths are chosen so that the sums stay exact or within a small rounding
 * margin.
 */
#include "TestWorld.h"

#include "creatures/MonkeyAI.h"
#include "player/PlayerMovement.h"
#include "player/PlayerMovement1.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::TestWorld;

namespace {
constexpr float kDt = 1.0f / 60.0f;
}

TEST(Snake, CrawlsLeftAndDoublesWhileTheStandingPlayerWalks) {
    struct Case {
        float speed;
        bool walking;
        float perSecond;
    };
    // Two speeds tell doubling from adding: 2 becomes 4 either way, but 4 must become 8 and not 6.
    for (const Case& c :
         {Case{2, false, 2}, Case{2, true, 4}, Case{4, false, 4}, Case{4, true, 8}}) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.walking ? " walking" : " standing"));
        TestWorld w;
        w.addScene(
            R"([{"name": "S", "behaviours": [{"type": "Snake_Movement_AI", "SpeedOfMovement": )" +
            std::to_string(c.speed) + "}]}]");
        w.start();
        // The flag is static and shared by all worlds, so each case sets it rather than inherit
        // what the previous one left.
        game::PlayerMovement1::IsWalking = c.walking;
        w.seconds(1);
        EXPECT_NEAR(w.object("S").position().x, -c.perSecond, 1e-3);
        EXPECT_EQ(w.object("S").position().y, 0);
    }
}

TEST(Snake, FollowsTheFlagFrameByFrameAndStopsWhilePaused) {
    TestWorld w;
    w.addScene(
        R"([{"name": "S", "behaviours": [{"type": "Snake_Movement_AI", "SpeedOfMovement": 2}]}])");
    w.start();
    game::PlayerMovement1::IsWalking = false;
    w.frames(1);
    game::PlayerMovement1::IsWalking = true;
    w.frames(1);
    // One frame at 2 units per second and one at 4 give 6 frame lengths in all.
    EXPECT_NEAR(w.object("S").position().x, -6 * kDt, 1e-5);
    w.engine().setTimeScale(0);
    w.seconds(1);
    EXPECT_NEAR(w.object("S").position().x, -6 * kDt, 1e-5);
}

TEST(Snake, MovesAlongItsOwnAxesWhenTurned) {
    TestWorld w;
    w.addScene(
        R"([{"name": "S", "rotation": 90, "behaviours": [{"type": "Snake_Movement_AI", "SpeedOfMovement": 1}]}])");
    w.start();
    game::PlayerMovement1::IsWalking = false;
    w.seconds(1);
    EXPECT_NEAR(w.object("S").position().x, 0, 1e-4);
    // After a quarter turn the snake's own left points down in the world, so a second at speed 1
    // ends at -1 on the y axis.
    EXPECT_NEAR(w.object("S").position().y, -1, 1e-3);
}

TEST(ShuloWalker, WalksOnlyWhileTheRunningPlayerWalks) {
    TestWorld w;
    w.addScene(R"([{"name": "Player", "tag": "Player", "behaviours": [{"type": "PlayerMovement"}]},
                   {"name": "W", "behaviours": [{"type": "Shulo_Movement_AI", "SpeedOfMovement": 3}]}])");
    w.start();
    auto& movement = w.behaviour<game::PlayerMovement>("Player");
    w.seconds(1);
    EXPECT_EQ(w.object("W").position().x, 0) << "the player stands";
    movement.ForwardPressed();
    w.seconds(1);
    EXPECT_NEAR(w.object("W").position().x, -3, 1e-3);
    movement.DuckPressed();
    w.seconds(1);
    EXPECT_NEAR(w.object("W").position().x, -3, 1e-3) << "the player ducks";
    movement.DuckReleased();
    // She walks again before the pause, so that only the stopped time can be holding the walker
    // still.
    movement.ForwardPressed();
    w.engine().setTimeScale(0);
    w.seconds(1);
    EXPECT_NEAR(w.object("W").position().x, -3, 1e-3) << "paused";
}

TEST(ShuloWalker, NeverMovesWithoutAPlayerFoundByNameAtStart) {
    const std::string walker =
        R"({"name": "W", "behaviours": [{"type": "Shulo_Movement_AI", "SpeedOfMovement": 3}]})";
    const std::string movement = R"("behaviours": [{"type": "PlayerMovement"}])";
    struct Case {
        const char* why;
        std::string player;
    };
    // Each case breaks one condition: the name, the presence of the movement behaviour, or being
    // active when the walker starts.
    const Case cases[] = {
        {"tagged, not named, Player", R"({"name": "Girl", "tag": "Player", )" + movement + "}"},
        {"named Player without the movement", R"({"name": "Player", "tag": "Player"})"},
        {"a player that appears after the start",
         R"({"name": "Player", "tag": "Player", "active": false, )" + movement + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TestWorld w;
        w.addScene("[" + c.player + "," + walker + "]");
        w.start();
        // Lets the walker start and do its lookup before the inactive player is switched on.
        w.frames(1);
        // The player comes first in the scene text, so it is the front object. Taking it from the
        // list also works for the case where its name is not Player.
        hp::GameObject& player = *w.scene().objects().front();
        player.setActive(true);
        w.frames(1);
        if (auto* m = player.getBehaviour<game::PlayerMovement>()) m->ForwardPressed();
        w.seconds(1);
        EXPECT_EQ(w.object("W").position().x, 0);
    }
}

TEST(Monkey, WandersOnOneRandomAxisAndReversesOnlyAfterMoreThanOneAndAHalfSeconds) {
    TestWorld w;
    std::string objects = "[";
    // Sixteen monkeys make it very likely that both axes are drawn. The 7 in the data is no valid
    // axis, so passing the check below shows that it was replaced.
    for (int k = 0; k < 16; ++k)
        objects += std::string(k ? "," : "") + R"({"name": "M)" + std::to_string(k) +
                   R"(", "behaviours": [{"type": "MonkeyAI", "i": 7}]})";
    w.addScene(objects + "]");
    w.start(0, 5);
    // Quarter-second frames sum exactly: the timer reads 1.5 after six of them.
    const float dt = 0.25f;
    bool seen[2] = {false, false};
    for (int frame = 1; frame <= 10; ++frame) {
        w.frames(1, dt);
        // Right or up for seven frames (the seventh finds 1.75 > 1.5), then back.
        const float along = frame <= 7 ? frame : 14 - frame;
        for (int k = 0; k < 16; ++k) {
            hp::GameObject& m = w.object("M" + std::to_string(k));
            const int axis = m.getBehaviour<game::MonkeyAI>()->i;
            ASSERT_TRUE(axis == 0 || axis == 1);
            seen[axis] = true;
            // An axis value of 1 means movement along x and 0 means along y.
            EXPECT_NEAR(axis == 1 ? m.position().x : m.position().y, along, 1e-4)
                << "frame " << frame;
            EXPECT_EQ(axis == 1 ? m.position().y : m.position().x, 0)
                << "the other axis never moves";
        }
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    w.engine().setTimeScale(0);
    const hp::Vec3 before = w.object("M0").position();
    w.seconds(3);
    EXPECT_EQ(w.object("M0").position(), before);
}

TEST(Jonoki, BobsByAStepFixedAtStartAlsoWhilePaused) {
    TestWorld w;
    w.addScene(R"([{"name": "J", "position": [1, 0, 3],
                    "behaviours": [{"type": "JonokiUpDown", "min": -0.5, "max": 0.5, "up": true}]}])");
    w.start();
    hp::GameObject& j = w.object("J");
    w.frames(1);
    // The step is the first frame time multiplied by 0.5, about 0.0083, and every later frame
    // reuses it.
    const float step = kDt * 0.5f;
    EXPECT_NEAR(j.position().y, step, 1e-6);
    EXPECT_EQ(j.position().z, 0) << "each move puts it at depth 0";
    // Pause: the step does not shrink to the frame time.
    w.engine().setTimeScale(0);
    float high = 0, low = 0;
    // 600 steps add up to 5 units. A full round between the bounds is about 2, so both ends are
    // passed more than once.
    for (int k = 0; k < 600; ++k) {
        w.frames(1);
        high = std::max(high, j.position().y);
        low = std::min(low, j.position().y);
    }
    EXPECT_GT(high, 0.5f);
    // The turn comes only after the bound is passed, so the height may exceed it by one step.
    EXPECT_LE(high, 0.5f + step + 1e-5f);
    EXPECT_LT(low, -0.5f);
    EXPECT_GE(low, -0.5f - step - 1e-5f);
    EXPECT_EQ(j.position().x, 1);
}

TEST(Jonoki, StartedOnAZeroFrameTimeNeverMoves) {
    TestWorld w;
    w.addScene(R"([{"name": "J", "position": [0, 0.2, 0],
                    "behaviours": [{"type": "JonokiUpDown", "min": -0.5, "max": 0.5}]}])");
    w.start();
    w.engine().setTimeScale(0);
    // This first frame has zero length, which fixes the step at zero, and the 3 s of normal time
    // afterwards cannot change it.
    w.frames(1);
    w.engine().setTimeScale(1);
    w.seconds(3);
    EXPECT_NEAR(w.object("J").position().y, 0.2f, 1e-6);
}
