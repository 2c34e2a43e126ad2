/*
 * Checks the standing controls, where forward, jump and duck do not move the player along x but
 * raise static flags on PlayerMovement1. Buttons are pressed through the world, and the flags, the
 * animator and the Inspector mirrors are read after a frame, since forward and the displayed state
 * are only updated then. Being static, the flags are shared by all scenes, which the last test
 * depends on.
 */
#include "PlayerScene.h"

#include "player/PlayerMovement1.h"

#include <gtest/gtest.h>

using game::PlayerMovement1;
using player_test::controls;
using player_test::playerObject;
using player_test::timesPlayed;
using player_test::untilNextStep;
using testing_support::TestWorld;

namespace {

const std::string kMovement1 =
    R"({"type": "PlayerMovement1", "JumpSound": "jump", "CoinSound": "coin", "HitSound": "hit"})";

// Gravity is off, so the vertical speed is the sum of the jumps made. All scenes are identical,
// which lets a test switch to the next and find the same player and buttons.
struct Stander {
    TestWorld w;
    explicit Stander(int scenes = 1) {
        w.settings().gravity = {0, 0};
        for (int s = 0; s < scenes; ++s)
            w.addScene("[" + playerObject(kMovement1) + "," + controls("PlayerMovement1") + "]");
        w.start();
        w.frames(1);
    }
    hp::GameObject& player() { return w.object("Player"); }
    bool anim(const char* name) { return player().animator()->getBool(name); }
    long jumps() { return timesPlayed(w.engine(), "jump"); }
};

TEST(PlayerMovement1, JumpIsAnImpulseOfTwentyAtOnce) {
    for (float mass : {1.0f, 4.0f}) {
        TestWorld w;
        w.settings().gravity = {0, 0};
        w.addScene("[" + playerObject(kMovement1, "", mass) + "]");
        w.start();
        w.frames(1);
        w.behaviour<PlayerMovement1>("Player").JumpPressed();
        const hp::RigidBody& body = *w.object("Player").body();
        // Read before any step has run: 20 for mass 1, 5 for mass 4. The same value after a step
        // shows that the push is not applied again.
        EXPECT_NEAR(body.velocity().y, 20 / mass, 1e-4f) << mass;
        untilNextStep(w);
        EXPECT_NEAR(body.velocity().y, 20 / mass, 1e-4f) << mass;
    }
}

TEST(PlayerMovement1, ForwardOnlyRaisesTheClassFlagAtTheNextFrame) {
    Stander s;
    const float x = s.player().position().x;
    s.w.press("Forward");
    EXPECT_FALSE(PlayerMovement1::IsWalking);
    s.w.frames(1);
    EXPECT_TRUE(PlayerMovement1::IsWalking);
    EXPECT_TRUE(s.anim("CanWalk"));
    s.w.seconds(2);
    // Two seconds of walking animation without any change in x.
    EXPECT_FLOAT_EQ(s.player().position().x, x);
    s.w.release("Forward");
    s.w.frames(1);
    EXPECT_FALSE(PlayerMovement1::IsWalking);
    EXPECT_FALSE(s.anim("CanWalk"));
}

TEST(PlayerMovement1, JumpLastsUntilSomethingClearsTheFlag) {
    Stander s;
    s.w.press("Jump");
    s.w.release("Jump");
    for (int n = 0; n < 5; ++n) {
        s.w.seconds(1);
        s.w.press("Jump");
        s.w.release("Jump");
    }
    // The five later presses were ignored although seconds passed: no timer ends the jump.
    EXPECT_EQ(s.jumps(), 1);
    EXPECT_TRUE(PlayerMovement1::HasJumped);
    EXPECT_NEAR(s.player().body()->velocity().y, 20, 1e-3f);
    // What a platform contact does.
    PlayerMovement1::HasJumped = false;
    s.w.press("Jump");
    EXPECT_EQ(s.jumps(), 2);
    // The second impulse adds to the first, 20 + 20, as nothing slowed the player in between.
    EXPECT_NEAR(s.player().body()->velocity().y, 40, 1e-3f);
}

TEST(PlayerMovement1, DuckDoesNotBlockAJumpAndTheMirrorsShowOnlyOneOfThem) {
    Stander s;
    s.w.press("Duck");
    s.w.frames(1);
    auto& m = s.w.behaviour<PlayerMovement1>("Player");
    EXPECT_TRUE(s.anim("CanCrawl"));
    EXPECT_TRUE(m.InspectorHasDucked);
    s.w.press("Jump");
    EXPECT_EQ(s.jumps(), 1);
    s.w.frames(1);
    // Both flags are up, yet neither animation nor mirror shows: each needs its own flag raised
    // and the other one down. Releasing duck therefore brings the jump into view.
    EXPECT_TRUE(PlayerMovement1::HasJumped && PlayerMovement1::HasDucked);
    EXPECT_FALSE(s.anim("CanJump"));
    EXPECT_FALSE(s.anim("CanCrawl"));
    EXPECT_FALSE(m.InspectorHasJumped);
    EXPECT_FALSE(m.InspectorHasDucked);
    s.w.release("Duck");
    s.w.frames(1);
    EXPECT_TRUE(s.anim("CanJump"));
    EXPECT_TRUE(m.InspectorHasJumped);
}

TEST(PlayerMovement1, AHeldDuckOutlivesTheSceneTheOtherFlagsDoNot) {
    Stander s(2);
    s.w.press("Duck");
    s.w.press("Forward");
    s.w.press("Jump");
    s.w.frames(1);
    ASSERT_TRUE(PlayerMovement1::IsWalking && PlayerMovement1::HasJumped);
    s.w.engine().loadScene(1);
    s.w.frames(2);
    ASSERT_EQ(s.w.engine().sceneIndex(), 1);
    EXPECT_FALSE(PlayerMovement1::IsWalking);
    EXPECT_FALSE(PlayerMovement1::HasJumped);
    // Duck was never released, and its flag carries over into the new scene, while the other two
    // are cleared although Forward and Jump were held as well.
    EXPECT_TRUE(PlayerMovement1::HasDucked);
    EXPECT_TRUE(s.anim("CanCrawl"));
    // A new press and release in this scene is what finally lowers it.
    s.w.press("Duck");
    s.w.release("Duck");
    EXPECT_FALSE(PlayerMovement1::HasDucked);
}

} // namespace
