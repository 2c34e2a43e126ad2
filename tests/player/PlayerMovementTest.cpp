#include "PlayerScene.h"

#include "player/PlayerMovement.h"

#include <gtest/gtest.h>

using game::PlayerMovement;
using player_test::controls;
using player_test::playerObject;
using player_test::timesPlayed;
using player_test::untilNextStep;
using testing_support::TestWorld;

namespace {

const std::string kMovement =
    R"({"type": "PlayerMovement", "speed": 0.1, "jumpSpeed": 10, "JumpSound": "jump",
        "CoinSound": "coin", "HitSound": "hit"})";

// A player on the running controls, with gravity off unless a test wants it.
struct Runner {
    TestWorld w;
    explicit Runner(bool gravity = false, const std::string& more = "") {
        if (!gravity) w.settings().gravity = {0, 0};
        w.addScene("[" + playerObject(kMovement) + "," + controls("PlayerMovement") + more + "]");
        w.start();
        w.frames(1);
    }
    hp::GameObject& player() { return w.object("Player"); }
    PlayerMovement& move() { return w.behaviour<PlayerMovement>("Player"); }
    bool anim(const char* name) { return player().animator()->getBool(name); }
    long jumps() { return timesPlayed(w.engine(), "jump"); }
};

TEST(PlayerMovement, JumpIsOneStepOfForceScaledByJumpSpeedAndMass) {
    struct Case {
        float jumpSpeed, mass;
    };
    for (Case c : {Case{10, 1}, Case{10, 2}, Case{4, 1}}) {
        TestWorld w;
        w.settings().gravity = {0, 0};
        w.addScene("[" +
                   playerObject(R"({"type": "PlayerMovement", "jumpSpeed": )" +
                                    std::to_string(c.jumpSpeed) + "}",
                                "", c.mass) +
                   "]");
        w.start();
        w.frames(1);
        hp::RigidBody& body = *w.object("Player").body();
        w.behaviour<PlayerMovement>("Player").JumpPressed();
        // A force, not an impulse: nothing until the step it acts in.
        EXPECT_FLOAT_EQ(body.velocity().y, 0);
        untilNextStep(w);
        const float expected = c.jumpSpeed * 50 * 0.02f / c.mass;
        EXPECT_NEAR(body.velocity().y, expected, 1e-4f) << c.jumpSpeed << " / " << c.mass;
        // Only that one step is pushed.
        untilNextStep(w);
        EXPECT_NEAR(body.velocity().y, expected, 1e-4f);
    }
}

TEST(PlayerMovement, NextJumpWaitsExactlyTheJumpTimeLandedOrNot) {
    for (bool landed : {true, false}) {
        SCOPED_TRACE(landed ? "landed" : "still in the air");
        // Landed: gravity and ground, and a small jump that is down again well before 1 s.
        Runner r(
            landed,
            landed ? R"(, {"name": "Ground", "position": [0, -1.5], "collider": {"size": [20, 1]}})"
                   : "");
        if (landed) {
            r.move().jumpSpeed = 2;
            r.w.seconds(0.5); // settle on the ground first
        }
        r.w.press("Jump");
        r.w.release("Jump");
        ASSERT_EQ(r.jumps(), 1);
        r.w.frames(60); // 1.0 s
        if (landed)
            EXPECT_NEAR(r.player().body()->velocity().y, 0, 1e-3f);
        else
            EXPECT_GT(r.player().body()->velocity().y, 0);
        r.w.press("Jump");
        r.w.release("Jump");
        EXPECT_EQ(r.jumps(), 1);
        EXPECT_TRUE(r.move().hasJumped);
        r.w.frames(13); // past 1.2 s
        EXPECT_FALSE(r.move().hasJumped);
        r.w.press("Jump");
        EXPECT_EQ(r.jumps(), 2);
        EXPECT_TRUE(r.move().hasJumped);
    }
}

TEST(PlayerMovement, ButtonsWalkTheFourMovementStates) {
    Runner r;
    struct Step {
        const char* action; // "+Button" presses, "-Button" releases
        bool walking, ducked, moves;
    };
    const Step steps[] = {
        {"+Forward", true, false, true}, // Standing -> Walking
        {"+Duck", false, true, false},   // Walking -> Ducking: the duck stops the run
        {"-Duck", false, false, false},  // forward still held, but the run does not resume
        {"-Forward", false, false, false}, {"+Duck", false, true, false},
        {"+Forward", true, true, false}, // Ducking with forward held: walking, yet in place
        {"-Duck", true, false, true},    // the run starts at once
        {"+Duck", false, true, false},     {"-Forward", false, true, false}, // still ducking
        {"+Forward", true, true, false},   {"-Forward", false, true, false}, // back to Ducking
        {"-Duck", false, false, false},                                      // Standing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        const std::string button = s.action + 1;
        if (s.action[0] == '+')
            r.w.press(button);
        else
            r.w.release(button);
        const float x = r.player().position().x;
        untilNextStep(r.w);
        EXPECT_EQ(r.move().isWalking, s.walking);
        EXPECT_EQ(r.move().hasDucked, s.ducked);
        EXPECT_EQ(r.anim("CanWalk"), s.walking);
        EXPECT_EQ(r.anim("CanCrawl"), s.ducked);
        if (s.moves)
            EXPECT_NEAR(r.player().position().x - x, 0.1f, 1e-5f);
        else
            EXPECT_FLOAT_EQ(r.player().position().x, x);
    }
}

TEST(PlayerMovement, DuckAndJumpBlockEachOtherAndAJumpKeepsTheRunGoing) {
    Runner r;
    r.w.press("Duck");
    r.w.press("Jump");
    r.w.release("Jump");
    untilNextStep(r.w);
    EXPECT_EQ(r.jumps(), 0);
    EXPECT_FALSE(r.move().hasJumped);
    EXPECT_FLOAT_EQ(r.player().body()->velocity().y, 0);

    r.w.release("Duck");
    r.w.press("Forward");
    r.w.press("Jump");
    untilNextStep(r.w);
    EXPECT_EQ(r.jumps(), 1);
    EXPECT_TRUE(r.anim("CanJump"));
    r.w.press("Duck");
    EXPECT_FALSE(r.move().hasDucked);
    EXPECT_TRUE(r.move().isWalking);
    const float x = r.player().position().x;
    untilNextStep(r.w);
    EXPECT_NEAR(r.player().position().x - x, 0.1f, 1e-5f);
}

TEST(PlayerMovement, FrozenTimeStopsTheRunAndTheJumpTimer) {
    Runner r;
    r.w.press("Forward");
    r.w.press("Jump");
    r.w.engine().setTimeScale(0);
    const float x = r.player().position().x;
    r.w.seconds(3);
    EXPECT_FLOAT_EQ(r.player().position().x, x);
    EXPECT_TRUE(r.move().hasJumped);
    r.w.engine().setTimeScale(1);
    r.w.seconds(1.25);
    EXPECT_FALSE(r.move().hasJumped);
    EXPECT_GT(r.player().position().x, x + 5);
}

// Behind the game-over panel or the gorilla's prompt the movement is off: she stands.
TEST(PlayerMovement, SwitchedOffItNeitherJumpsNorDucks) {
    Runner r(true);
    r.w.seconds(1); // standing on nothing, falling: only the push would change her speed
    r.move().ForwardPressed();
    r.move().setEnabled(false);
    const float vy = r.player().body()->velocity().y;
    r.w.press("Duck");
    EXPECT_FALSE(r.move().hasDucked);
    r.w.press("Jump");
    r.w.release("Jump");
    untilNextStep(r.w);
    EXPECT_EQ(r.jumps(), 0);
    EXPECT_FALSE(r.move().hasJumped);
    EXPECT_FALSE(r.move().hasDucked);
    EXPECT_TRUE(r.move().isWalking) << "the walking flag is left for those who read it";
    EXPECT_NEAR(r.player().body()->velocity().y, vy - 9.81f * 0.02f, 1e-4f) << "gravity only";

    // Switched on again, the same buttons work.
    r.w.release("Duck");
    r.move().setEnabled(true);
    r.w.press("Jump");
    untilNextStep(r.w);
    EXPECT_EQ(r.jumps(), 1);
}

} // namespace
