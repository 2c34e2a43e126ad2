/*
 * Steps small one-creature worlds frame by frame and checks heights, holds and direction flags
 * against numbers worked out from the frame length. Scenes are built as JSON text, started, and
 * then observed through both the object's position and the behaviour's public fields. The height
 * patrols share one base and are driven by a table of expected values, while the bee has bounds
 * and flags of its own. Waiting loops end when a flag or height changes, and the elapsed game time
 * is then compared with the hold. Pausing means a time scale of 0: frames still run but game time
 * stands still.
 */
#include "TestWorld.h"

#include "creatures/BeeController.h"
#include "creatures/HeightPatrols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::TestWorld;

namespace {

// Must match the frame length that frames() uses when none is given, since the expected distances
// and times are multiples of it.
constexpr float kDt = 1.0f / 60.0f;

// The first two members are spliced into the scene text. The others are what the behaviour is
// expected to set or do by itself, so they never reach the scene.
struct Member {
    const char* type;
    const char* speedField;
    float top, bottom, hold;
    // Units per second on the way down only. A member that sinks at 3 covers 0.05 in a frame, yet
    // the rise is checked at 1 unit per second for every row.
    float sinkSpeed; // at a speed field of 1
};

// The first row must stay a creature with a hold of 1 s and a sink speed of 1, because the pause,
// deactivation and shove tests use it by index with those numbers written out.
const Member kMembers[] = {
    {"BolderMovementAI", "ShuloSpeed", 1.0f, -1.5f, 1.0f, 1.0f},
    {"CottonAI", "ShuloSpeed", 0.5f, -0.5f, 0.1f, 1.0f},
    {"DolphinAI", "DolphinSpeed", 1.0f, -1.0f, 1.0f, 1.0f},
    {"Shulo_AI", "ShuloSpeed", 2.0f, -2.0f, 1.0f, 1.0f},
    {"DownwardBolderMovement", "ShuloSpeed", 1.0f, -1.5f, 1.0f, 3.0f},
};

// The 9s and the false flag are deliberately wrong values, so a behaviour that kept them would
// fail the first checks. The position has a non-zero x and z so that a change to either would
// show.
std::string creatureScene(const Member& m, float speed) {
    // Level data's bounds and direction are overwritten at start.
    return std::string(R"([{"name": "C", "position": [3, 0, 2], "behaviours": [{"type": ")") +
           m.type + R"(", "a": 9, "b": 9, "y": 9, "On": false, ")" + m.speedField +
           "\": " + std::to_string(speed) + "}]}]";
}

// Looks the behaviour up by its base class, which is why one helper serves every row of the table.
game::HeightKeeper& keeper(TestWorld& w) {
    return *w.object("C").getBehaviour<game::HeightKeeper>();
}

// A boulder from height 0, run until the frame on which it has sunk past its bottom bound.
game::HeightKeeper& sinkPastTheBottom(TestWorld& w) {
    w.addScene(creatureScene(kMembers[0], 1));
    w.start();
    w.frames(1);
    auto& k = keeper(w);
    // Ends on the frame whose move carried the height below the bound, so the hold has yet to
    // begin. From 0 to -1.5 at 1 unit per second this takes about 90 frames.
    while (k.y >= k.b)
        w.frames(1);
    return k;
}

} // namespace

TEST(HeightPatrol, EachMemberSinksPastItsBoundHoldsRisesPastTheTopAndHolds) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.type);
        TestWorld w;
        w.addScene(creatureScene(m, 1));
        w.start();
        hp::GameObject& c = w.object("C");
        auto& k = *c.getBehaviour<game::HeightKeeper>();

        w.frames(1);
        EXPECT_EQ(k.a, m.top);
        EXPECT_EQ(k.b, m.bottom);
        EXPECT_NEAR(c.position().y, -m.sinkSpeed * kDt, 1e-6) << "always begins by sinking";

        // Down to the bottom bound, overshooting by at most one frame's movement.
        double foundBeyond = -1;
        // The flag stays true through the sinking and the hold after it, and turns false only when
        // the creature is due to rise.
        while (k.On) {
            w.frames(1);
            // The crossing is seen here at the end of the frame that made it, but the creature
            // finds out on the following frame, so the hold is timed from one frame later.
            if (foundBeyond < 0 && k.y < k.b) foundBeyond = w.engine().time() + kDt;
            // The slowest row needs about 3 s, 2 units of sinking and a 1 s hold, so reaching 10 s
            // means it never turned.
            ASSERT_LT(w.engine().time(), 10);
        }
        const float low = c.position().y;
        EXPECT_LT(low, m.bottom);
        EXPECT_GE(low, m.bottom - m.sinkSpeed * kDt - 1e-4f);
        // The turn falls one hold after the first frame that found it beyond the bound.
        EXPECT_NEAR(w.engine().time() - foundBeyond, m.hold, kDt + 1e-4);

        // Up past the top bound, and held there.
        float high = low;
        double upFrom = -1;
        while (!k.On) {
            w.frames(1);
            // The peak is collected on the way because the loop runs on through the hold, until
            // the flag flips back.
            high = std::max(high, c.position().y);
            if (upFrom < 0 && k.y > k.a) upFrom = w.engine().time() + kDt;
            ASSERT_LT(w.engine().time(), 20);
        }
        EXPECT_GT(high, m.top);
        // The overshoot is one frame at 1 unit per second, about 0.017, even for the row that
        // sinks three times as fast.
        EXPECT_LE(high, m.top + kDt + 1e-4f);
        EXPECT_NEAR(w.engine().time() - upFrom, m.hold, kDt + 1e-4);
        EXPECT_EQ(c.position().x, 3);
        EXPECT_EQ(c.position().z, 2);
    }
}

TEST(HeightPatrol, SpeedZeroStandsAtTheStartHeight) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.type);
        TestWorld w;
        w.addScene(creatureScene(m, 0));
        w.start();
        w.seconds(5);
        EXPECT_EQ(w.object("C").position().y, 0);
        // Without movement the bound is never passed, so no turn is ever started.
        EXPECT_TRUE(keeper(w).On);
    }
}

TEST(HeightPatrol, APauseMidHoldFreezesTheHoldWhichResumesAfter) {
    TestWorld w;
    auto& k = sinkPastTheBottom(w);
    // The hold begins on the next frame, as in the test of all members.
    const double holdStart = w.engine().time() + kDt;
    w.seconds(0.5);
    const float held = w.object("C").position().y;

    w.engine().setTimeScale(0);
    w.seconds(3);
    EXPECT_TRUE(k.On);
    EXPECT_EQ(w.object("C").position().y, held);

    w.engine().setTimeScale(1);
    while (k.On)
        w.frames(1);
    // Game time does not advance during the 3 s pause, so the half second before it and the half
    // second after it must add up to the full hold.
    EXPECT_NEAR(w.engine().time() - holdStart, 1.0, kDt + 1e-4);
    EXPECT_EQ(w.object("C").position().y, held);
    w.frames(1);
    EXPECT_GT(w.object("C").position().y, held);
}

TEST(HeightPatrol, AHoldCutShortByDeactivationStartsAfreshOnReactivation) {
    TestWorld w;
    auto& k = sinkPastTheBottom(w);
    w.seconds(0.5);
    // Switched off and on again within one paused moment: the waiting turn is gone, and the
    // frame after reactivation starts a new one at once.
    w.engine().setTimeScale(0);
    w.object("C").setActive(false);
    w.frames(1);
    w.object("C").setActive(true);
    w.frames(1);
    const double restarted = w.engine().time();
    w.engine().setTimeScale(1);
    while (k.On)
        w.frames(1);
    // Had the first wait survived, the turn would come after the remaining half second. The margin
    // is far below one frame because the new hold began while game time stood still.
    EXPECT_NEAR(w.engine().time() - restarted, 1.0, 1e-3);
}

TEST(HeightPatrol, OnlyMovingFramesWriteAndOnlyTheHeight) {
    TestWorld w;
    w.addScene(creatureScene(kMembers[0], 1));
    w.start();
    w.frames(10);
    hp::GameObject& c = w.object("C");
    // The creature moves this stored height and writes it out, so the next position follows from
    // it and not from the shoved height of 4.
    const float kept = keeper(w).y;
    // Something else shoves the creature: its kept height wins, the rest stays shoved.
    c.setPosition(hp::Vec3{8, 4, 5});
    w.frames(1);
    EXPECT_EQ(c.position().x, 8);
    EXPECT_EQ(c.position().z, 5);
    EXPECT_NEAR(c.position().y, kept - kDt, 1e-5);
}

namespace {
// The fields go in right after a comma, so they must be at least one JSON member, without a comma
// at the end.
std::string beeScene(const std::string& fields) {
    return R"([{"name": "Bee", "position": [0, 0, 0], "behaviours": [{"type": "BeeController", )" +
           fields + "}]}]";
}
} // namespace

TEST(Bee, FliesLeftWhileBobbingAndStopsDeadAtEachBound) {
    TestWorld w;
    w.addScene(beeScene(R"("speed": 2)"));
    w.start();
    hp::GameObject& bee = w.object("Bee");
    auto& b = *bee.getBehaviour<game::BeeController>();
    w.frames(1);
    EXPECT_EQ(b.min, -1.5f);
    EXPECT_EQ(b.max, 1.5f);
    // Only the flight to the left scales with the speed field: 2 units per second here, against a
    // bob of 1 unit per second.
    EXPECT_NEAR(bee.position().x, -2 * kDt, 1e-5);
    EXPECT_NEAR(bee.position().y, kDt, 1e-5);

    while (bee.position().y < b.max)
        w.frames(1);
    EXPECT_LE(bee.position().y, b.max + kDt + 1e-4f);
    const hp::Vec3 top = bee.position();
    const double reached = w.engine().time();
    // The upward flag remains set during the hold, so its change marks the end of the hold rather
    // than the arrival at the bound.
    while (b.goUp) {
        w.frames(1);
        EXPECT_EQ(bee.position().x, top.x) << "the hold stops the leftward flight too";
        EXPECT_EQ(bee.position().y, top.y);
    }
    // The 0.1 s wait starts on the frame after the bound was reached, which adds one frame to the
    // expected time.
    EXPECT_NEAR(w.engine().time() - reached, 0.1 + kDt, kDt + 1e-4);
    EXPECT_TRUE(b.goDown);
    w.frames(1);
    EXPECT_LT(bee.position().y, top.y);
    EXPECT_LT(bee.position().x, top.x);
}

TEST(Bee, FlagsFromLevelData) {
    {
        TestWorld w;
        w.addScene(beeScene(R"("speed": 2, "goUp": false, "goDown": false)"));
        w.start();
        w.seconds(5);
        // With neither direction set the bee does not fly left either, despite its speed of 2.
        EXPECT_EQ(w.object("Bee").position(), (hp::Vec3{0, 0, 0}));
    }
    {
        TestWorld w;
        w.addScene(beeScene(R"("speed": 0, "goUp": true, "goDown": true)"));
        w.start();
        auto& b = w.behaviour<game::BeeController>("Bee");
        w.frames(30);
        EXPECT_GT(w.object("Bee").position().y, 0) << "rising while both flags are set";
        // Reaching the top clears only the upward flag, so the downward one, set all along, takes
        // effect afterwards.
        while (b.goUp)
            w.frames(1);
        EXPECT_TRUE(b.goDown);
        w.seconds(2);
        EXPECT_LT(w.object("Bee").position().y, 1.5f);
        EXPECT_EQ(w.object("Bee").position().x, 0) << "speed 0 bobs in place";
    }
}

TEST(Bee, APausedHoldPilesUpNoTurns) {
    TestWorld w;
    w.addScene(beeScene(R"("speed": 1)"));
    w.start();
    auto& b = w.behaviour<game::BeeController>("Bee");
    w.frames(1);
    while (w.object("Bee").position().y < b.max)
        w.frames(1);
    // One more frame lets the hold begin, so that its sequence is already in the count taken next.
    w.frames(1);
    const std::size_t before = w.engine().scheduler().liveSequences();
    w.engine().setTimeScale(0);
    // Some 600 frames find the bee at its bound while the wait cannot run out. A turn started on
    // each of them would show in the count.
    w.seconds(10);
    EXPECT_EQ(w.engine().scheduler().liveSequences(), before);
    w.engine().setTimeScale(1);
    w.seconds(0.2);
    EXPECT_TRUE(b.goDown);
}
