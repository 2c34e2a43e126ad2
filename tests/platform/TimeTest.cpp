/*
 * Checks how scaled game time drives delayed and repeating calls, sequences and physics, by moving
 * a test world forward and reading counts afterwards. All but the last test share a fixture with a
 * single object A, whose Probe counts ticks: work is started on that Probe, time is advanced, then
 * the ticks or the scheduler's remaining work are compared. The last test builds its own world, as
 * its freeze must already hold at start.
 */
#include "Probe.h"
#include "TestWorld.h"

#include "platform/objects/Scene.h"

#include <gtest/gtest.h>

using probe::Probe;
using testing_support::TestWorld;

namespace {

struct TimeWorld : ::testing::Test {
    TestWorld w{probe::registerProbe};
    // Points into the world w, so it must not be read once A is destroyed or its scene replaced;
    // tests that need the count later copy it first.
    Probe* p = nullptr;
    void SetUp() override {
        // Without gravity, A moves just by the velocity a test gives it.
        w.settings().gravity = {0, 0};
        w.addScene(R"([{"name": "A", "body": {"type": "dynamic"}, "collider": {},
                       "behaviours": [{"type": "Probe", "label": "a"}]}])");
        w.start();
        p = &w.behaviour<Probe>("A");
    }
};

TEST_F(TimeWorld, RepeatingCallHonoursFirstDelayAndInterval) {
    p->invokeRepeating("Tick", 0.5f, 1.0f);
    w.seconds(0.49);
    EXPECT_EQ(p->ticks, 0);
    w.seconds(0.02);
    EXPECT_EQ(p->ticks, 1);
    w.seconds(2.0); // 2.51 s: fired at 0.5, 1.5, 2.5
    EXPECT_EQ(p->ticks, 3);
}

TEST_F(TimeWorld, LongFrameCatchesUpEveryDueOccurrenceInOrder) {
    p->invokeRepeating("Tick", 0.1f, 0.1f);
    w.frames(1, 0.3f); // capped at 1/3 s: 0.1, 0.2, 0.3 are due
    EXPECT_EQ(p->ticks, 3);
    // Time goes from 1/3 s to 2/3 s, so 0.4, 0.5 and 0.6 fall due: three more.
    w.frames(1, 5.0f); // a 5 s hitch counts as 1/3 s
    EXPECT_EQ(p->ticks, 6);
}

TEST_F(TimeWorld, DelayedCallFiresOnceAndEndsWithItsBehaviour) {
    p->invoke("Tick", 0.2f);
    // Still waiting for its first turn at 1.0 when A goes at 0.3, so the count of pending calls
    // shows that it was dropped.
    p->invokeRepeating("Tick", 1.0f, 1.0f);
    w.seconds(0.3);
    EXPECT_EQ(p->ticks, 1);
    p->destroy(w.object("A"));
    w.seconds(3);
    EXPECT_EQ(p = nullptr, nullptr);
    EXPECT_EQ(w.engine().scheduler().pendingCalls(), 0u);
}

TEST_F(TimeWorld, CallsRunWhileTheBehaviourIsDisabled) {
    p->invokeRepeating("Tick", 0.1f, 0.1f);
    p->setEnabled(false);
    // Due at 0.1, 0.2, 0.3, 0.4 and 0.5.
    w.seconds(0.55);
    EXPECT_EQ(p->ticks, 5);
}

TEST_F(TimeWorld, TimeScaleZeroStopsTimeTimersSequencesAndPhysicsAndOneResumesThem) {
    p->invokeRepeating("Tick", 0.5f, 0.5f);
    p->startSequence(p->Count(10, 0.3f));
    w.object("A").body()->setVelocity({1, 0});
    w.seconds(0.4); // sequence ticked once (0.3), call not yet
    const int ticks = p->ticks;
    const float x = w.object("A").position().x;
    // Compared exactly later: while frozen, nothing at all may be added to the time.
    const double t = w.engine().time();
    const auto steps = w.engine().physicsSteps();
    ASSERT_EQ(ticks, 1);

    w.engine().setTimeScale(0);
    w.seconds(5);
    EXPECT_EQ(p->ticks, ticks);
    EXPECT_EQ(w.object("A").position().x, x);
    EXPECT_EQ(w.engine().time(), t);
    EXPECT_EQ(w.engine().physicsSteps(), steps);

    w.engine().setTimeScale(1);
    w.seconds(0.11); // 0.5: call; the sequence's 0.6 is not yet due
    EXPECT_EQ(p->ticks, ticks + 1);
    EXPECT_GT(w.object("A").position().x, x);
}

TEST_F(TimeWorld, SequenceRunsAtOnceToItsFirstWaitThenCountsScaledTime) {
    p->startSequence(p->Count(3, 1.0f));
    EXPECT_EQ(p->ticks, 0);
    w.seconds(1.0);
    EXPECT_EQ(p->ticks, 1);
    w.engine().setTimeScale(0.5f);
    w.seconds(1.0); // half a second of game time
    EXPECT_EQ(p->ticks, 1);
    // 1.01 s at half speed adds 0.505, which brings the wait to 1.005 and just past its 1.0.
    w.seconds(1.01);
    EXPECT_EQ(p->ticks, 2);
}

TEST_F(TimeWorld, SequenceOfARemovedObjectNeverResumes) {
    p->startSequence(p->Count(100, 0.1f));
    w.seconds(0.25);
    const int ticks = p->ticks;
    p->destroy(w.object("A"));
    w.seconds(1);
    EXPECT_EQ(w.engine().scheduler().liveSequences(), 0u);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(w.tryObject("A"), nullptr);
}

TEST_F(TimeWorld, SequenceOfADeactivatedObjectEndsAndStaysEnded) {
    p->startSequence(p->Count(100, 0.1f));
    // Ticks came at 0.1 and 0.2; a sequence that lived on would tick again at 0.3.
    w.seconds(0.25);
    w.object("A").setActive(false);
    w.seconds(0.5);
    w.object("A").setActive(true);
    w.seconds(0.5);
    EXPECT_EQ(p->ticks, 2);
    EXPECT_EQ(w.engine().scheduler().liveSequences(), 0u);
}

TEST_F(TimeWorld, SceneSwitchOpensUnfrozenAndEndsTheOldScenesTimers) {
    // Frozen first, so that the scale of 1 found afterwards must come from the switch.
    w.engine().setTimeScale(0);
    p->invokeRepeating("Tick", 0.1f, 0.1f);
    w.engine().loadScene(0);
    w.frames(1);
    EXPECT_EQ(w.engine().timeScale(), 1);
    EXPECT_EQ(w.engine().scheduler().pendingCalls(), 0u);
}

// No scaled time passes before the director's start button: not even the first frame's,
// however long that frame is.
TEST(Time, AFreezeInStartHoldsFromTheVeryFirstFrame) {
    TestWorld w(probe::registerProbe);
    // Stone has a body and the world's gravity is left as it is, so a physics step could show as a
    // fall from 5.
    w.addScene(R"([{"name": "Director", "behaviours": [{"type": "Probe", "freeze": true}]},
                   {"name": "Stone", "position": [0, 5], "body": {}, "collider": {}}])");
    w.start();
    w.frames(1, 1.0f / 3);
    EXPECT_EQ(w.engine().timeScale(), 0);
    EXPECT_EQ(w.engine().time(), 0);
    EXPECT_EQ(w.engine().physicsSteps(), 0u);
    EXPECT_EQ(w.object("Stone").position().y, 5);
}

} // namespace
