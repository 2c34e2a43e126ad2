/*
 * Runs small scenes to check when a stone breaks under the player, when a contact clears the jump
 * flag and when a collider switches on and off. Each test builds a TestWorld from JSON, starts it,
 * advances it by frames of a chosen length and then reads the scene. For the stone, the player
 * carries a ContactCount whose tally of physics steps is the clock the break is measured against.
 * Both helper behaviours have to be registered with the world before a scene can name them.
 * PlayerMovement1::HasJumped is static, so it is shared by the worlds the tests build.
 */
#include "TestWorld.h"

#include "platform/objects/Registry.h"
#include "player/PlayerMovement1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::TestWorld;

namespace {

// Counts the solid contact steps its object has with others.
class ContactCount final : public hp::Behaviour {
  public:
    // The tallies run over the object's whole life and do not reset when contact is lost.
    // Subtracting staysAtLastEnter from stays gives the steps of the latest contact alone.
    int stays = 0, enters = 0, exits = 0, staysAtLastEnter = 0;
    void onCollisionEnter(hp::GameObject&) override {
        ++enters;
        staysAtLastEnter = stays;
    }
    void onCollisionStay(hp::GameObject&) override { ++stays; }
    void onCollisionExit(hp::GameObject&) override { ++exits; }
    static void describe(hp::ClassBuilder<ContactCount>&) {}
};

// Switches its object's collider off on physics step `from` and on again `gap` steps later.
class Blinker final : public hp::Behaviour {
  public:
    int from = 0, gap = 0;
    // Steps are counted from 1, so with from 50 and gap 2 the collider goes off on step 50 and
    // comes back on step 52.
    void fixedUpdate() override {
        ++steps_;
        if (steps_ == from) gameObject().collider()->setEnabled(false);
        if (steps_ == from + gap) gameObject().collider()->setEnabled(true);
    }
    static void describe(hp::ClassBuilder<Blinker>& c) {
        c.field("from", &Blinker::from).field("gap", &Blinker::gap);
    }

  private:
    int steps_ = 0;
};

void registerContactCount(hp::Registry& r) {
    r.add<ContactCount>("ContactCount");
    r.add<Blinker>("Blinker");
}

// One physics step per frame.
constexpr float kStep = 0.02f;

// The stone's top is at 0.5 and the player's underside is at 0.5 too, so they touch from the
// start. Two tests edit this text by search and replace, so its spacing and key order must match
// what they look for.
const char* kStoneScene = R"([
  {"name": "Stone", "position": [0, 0, 0], "collider": {"size": [3, 1]},
   "behaviours": [{"type": "FloatingStoneScript"}]},
  {"name": "Player", "tag": "Player", "position": [0, 1, 0], "body": {}, "collider": {"size": [1, 1]},
   "behaviours": [{"type": "ContactCount"}]}
])";

// Started on a paused frame, the stone keeps still, so contact lasts exactly as long as
// the test says.
void startStillStone(TestWorld& w) {
    w.addScene(kStoneScene);
    w.start();
    w.engine().setTimeScale(0);
    w.frames(1, kStep);
    w.engine().setTimeScale(1);
}

// Relies on frames of kStep, which add at most one stay each, so it stops exactly on the wanted
// count. The guard ends a wait for contact that never comes, but a failed ASSERT returns from this
// helper only and the calling test goes on.
void stepUntilStays(TestWorld& w, ContactCount& contact, int stays) {
    for (int guard = 0; contact.stays < stays; ++guard) {
        ASSERT_LT(guard, 1000);
        w.frames(1, kStep);
    }
}

} // namespace

TEST(FloatingStone, BreaksOnTheStepAtWhichUnbrokenContactReachesTwoSeconds) {
    TestWorld w(registerContactCount);
    startStillStone(w);
    auto& contact = w.behaviour<ContactCount>("Player");
    // 99 stays of 0.02 s make 1.98 s, one step short of the limit, so the single frame after the
    // checks must be the one that breaks the stone.
    stepUntilStays(w, contact, 99);
    EXPECT_EQ(contact.enters, 1);
    EXPECT_EQ(w.object("Stone").position().y, 0) << "a stone started on a zero frame does not bob";
    EXPECT_NE(w.scene().find("Stone"), nullptr) << "1.98 s";
    w.frames(1, kStep);
    EXPECT_EQ(w.scene().find("Stone"), nullptr) << "2.0 s is enough";

    // Nothing holds the player up any more.
    const float standing = w.object("Player").position().y;
    w.seconds(1, kStep);
    EXPECT_LT(w.object("Player").position().y, standing - 2);
}

TEST(FloatingStone, SteppingOffRestartsTheCount) {
    TestWorld w(registerContactCount);
    startStillStone(w);
    auto& contact = w.behaviour<ContactCount>("Player");
    hp::GameObject& player = w.object("Player");
    stepUntilStays(w, contact, 95); // 1.9 s

    player.setPosition(hp::Vec3{0, 5, 0});
    // Zeroing the velocity with each move keeps the speed of one phase from carrying into the
    // next.
    player.body()->setVelocity({0, 0});
    w.frames(1, kStep);
    EXPECT_EQ(contact.exits, 1);
    w.frames(25, kStep); // half a second off the stone
    player.setPosition(hp::Vec3{0, 1, 0});
    player.body()->setVelocity({0, 0});

    // The tally still holds the 95 stays of the first contact, so 99 of the second bring it to
    // 194. Had the count gone on instead, the stone would have broken five stays into this
    // contact.
    stepUntilStays(w, contact, 95 + 99);
    EXPECT_EQ(contact.enters, 2);
    EXPECT_NE(w.scene().find("Stone"), nullptr) << "1.98 s of the second contact";
    w.frames(1, kStep);
    EXPECT_EQ(w.scene().find("Stone"), nullptr);
}

TEST(FloatingStone, APlayerStandingOnABobbingStoneBreaksItAfterTwoSecondsAndFalls) {
    // The sinking stone leaves the player a hair behind for a step or two at a time; she
    // has not stepped off, at any frame rate.
    for (float dt : {1.0f / 15, 1.0f / 30, 1.0f / 60, 1.0f / 144}) {
        SCOPED_TRACE(dt);
        TestWorld w(registerContactCount);
        w.addScene(kStoneScene);
        w.start();
        // The five second limit ends the loop if the stone never breaks. A frame of 1/15 s spans
        // three or four physics steps and one of 1/144 s often none, yet the tally must come to
        // the same 100.
        while (w.scene().find("Stone") && w.engine().time() < 5)
            w.frames(1, dt);
        auto& contact = w.behaviour<ContactCount>("Player");
        EXPECT_EQ(contact.stays, 100) << "2.0 s of contact, counted in physics steps";
        // Also shows that the stone's removal does not reach the player as an exit.
        EXPECT_EQ(contact.exits, 0);
        const float standing = w.object("Player").position().y;
        w.seconds(1, dt);
        EXPECT_LT(w.object("Player").position().y, standing - 2);
    }
}

// A contact that blinks off for a step or two is no stepping off: the count goes on, the
// gap itself not counted, at any frame rate. Off for longer, she starts a fresh 2 s.
TEST(FloatingStone, ABlinkOfAFewStepsIsNoSteppingOffAndItsGapIsNoStandingTime) {
    struct Case {
        int gap;
        bool fresh;
    };
    for (Case c : {Case{1, false}, Case{2, false}, Case{12, true}}) {
        for (float dt : {1.0f / 15, 1.0f / 60, 1.0f / 144}) {
            SCOPED_TRACE("gap " + std::to_string(c.gap) + " dt " + std::to_string(dt));
            TestWorld w(registerContactCount);
            // Without gravity the player stays level with the stone while its collider is off, so
            // the blink alone parts them.
            w.settings().gravity = {0, 0};
            std::string scene = kStoneScene;
            // 31 is the length of the text being replaced and must change with it.
            scene.replace(
                scene.find(R"({"type": "FloatingStoneScript"})"), 31,
                R"({"type": "FloatingStoneScript"}, {"type": "Blinker", "from": 50, "gap": )" +
                    std::to_string(c.gap) + "}");
            w.addScene(scene);
            w.start();
            w.engine().setTimeScale(0);
            w.frames(1, kStep);
            w.engine().setTimeScale(1);
            auto& contact = w.behaviour<ContactCount>("Player");
            while (w.scene().find("Stone") && w.engine().time() < 10)
                w.frames(1, dt);
            // Even a gap of one step shows up as an exit and a second enter, so these events alone
            // do not tell a blink from stepping off.
            ASSERT_EQ(contact.exits, 1);
            ASSERT_EQ(contact.enters, 2);
            // Steps in contact: the stays, and the step of the rejoin after a blink.
            if (c.fresh)
                EXPECT_EQ(contact.stays - contact.staysAtLastEnter, 100);
            else
                EXPECT_EQ(contact.stays + 1, 100);
        }
    }
}

TEST(FloatingStone, BobsWhilePausedButItsCountWaits) {
    TestWorld w(registerContactCount);
    w.addScene(kStoneScene);
    w.start();
    w.frames(1);
    hp::GameObject& stone = w.object("Stone");
    // One frame of 1/60 s at 0.2 units a second moves it down by about 0.0033.
    EXPECT_NEAR(stone.position().y, -(1.0f / 60) / 5, 1e-6) << "falling by default";
    // Short of the two seconds that would break the stone. The five paused seconds that follow
    // would take it well past them if they counted.
    w.seconds(1.5);
    w.engine().setTimeScale(0);
    const float before = stone.position().y;
    w.seconds(5);
    EXPECT_NE(stone.position().y, before);
    // The bob turns at 0.1 either way, and the extra 0.004 allows for one frame's movement of
    // 0.0033 beyond the turn.
    EXPECT_GE(stone.position().y, -0.1f - 0.004f);
    EXPECT_LE(stone.position().y, 0.1f + 0.004f);
    EXPECT_NE(w.scene().find("Stone"), nullptr);
}

TEST(FloatingStone, OtherTagsNeverBreakIt) {
    TestWorld w(registerContactCount);
    std::string scene = kStoneScene;
    // Only the tag changes. The object is still named Player, so the lookup below finds it.
    scene.replace(scene.find(R"("tag": "Player")"), 15, R"("tag": "Enemy")");
    w.addScene(scene);
    w.start();
    w.seconds(4, kStep);
    // More than 100 stays proves that contact outlasted the breaking point, so the stone survives
    // because of the tag and not for want of contact.
    EXPECT_GT(w.behaviour<ContactCount>("Player").stays, 100);
    EXPECT_NE(w.scene().find("Stone"), nullptr);
}

TEST(Platform, ClearsTheJumpFlagOnEveryStepOfAContactWithThePlayer) {
    for (const char* tag : {"Player", "Enemy"}) {
        SCOPED_TRACE(tag);
        TestWorld w(registerContactCount);
        w.addScene(std::string(R"([
          {"name": "Plank", "collider": {"size": [4, 1]}, "behaviours": [{"type": "PlatformScript"}]},
          {"name": "Girl", "tag": ")") +
                   tag + R"(", "position": [0, 1, 0], "body": {}, "collider": {"size": [1, 1]},
           "behaviours": [{"type": "ContactCount"}]}])");
        w.start();
        auto& contact = w.behaviour<ContactCount>("Girl");
        const bool cleared = std::string(tag) == "Player";
        for (int k = 0; k < 20; ++k) {
            // Raised again before every step. Since enters stays at 1, the clearing after the
            // first step has to come from the continuing contact and not from a new landing.
            game::PlayerMovement1::HasJumped = true;
            w.frames(1, kStep);
            ASSERT_EQ(contact.enters, 1);
            EXPECT_EQ(game::PlayerMovement1::HasJumped, !cleared) << "step " << k;
        }
    }
    // The flag is static and the Enemy round leaves it raised, so it is lowered for whatever runs
    // next.
    game::PlayerMovement1::HasJumped = false;
}

TEST(Platform, AfterAJumpOnlyLandingOnAPlatformAllowsTheNextOne) {
    for (bool platform : {true, false}) {
        SCOPED_TRACE(platform ? "lands on a platform" : "lands on plain ground");
        TestWorld w;
        w.addScene(std::string(R"([
          {"name": "Ground", "collider": {"size": [10, 1]}, "behaviours": [)") +
                   (platform ? R"({"type": "PlatformScript"})" : "") + R"(]},
          {"name": "Player", "tag": "Player", "position": [0, 1.5, 0], "body": {}, "collider": {"size": [1, 2]},
           "behaviours": [{"type": "PlayerMovement1"}]}])");
        w.start();
        // Time to settle at 1.5, where the two-unit-tall player rests on ground whose top is at
        // 0.5. The 2.5 and 1.6 below are measured against that height.
        w.seconds(0.5);
        auto& movement = w.behaviour<game::PlayerMovement1>("Player");
        hp::GameObject& girl = w.object("Player");
        movement.JumpPressed();
        w.seconds(0.2);
        ASSERT_GT(girl.position().y, 2.5f) << "in the air";
        EXPECT_TRUE(game::PlayerMovement1::HasJumped);
        w.seconds(5);
        ASSERT_LT(girl.position().y, 1.6f) << "landed";
        EXPECT_EQ(game::PlayerMovement1::HasJumped, !platform);
        movement.JumpPressed();
        w.seconds(0.2);
        // On plain ground the flag is still raised, so the second press must leave her standing.
        EXPECT_EQ(girl.position().y > 2.5f, platform);
    }
}

TEST(ColliderActivator, OnFromPointFourToOneSecondAndOffFromOneToOnePointFour) {
    // Both starting states are tried because the script leaves the collider as level data set it
    // until the first switch at 0.4 s.
    for (bool dataOn : {false, true}) {
        SCOPED_TRACE(dataOn ? "on in level data" : "off in level data");
        TestWorld w;
        w.addScene(std::string(R"([{"name": "Hedge", "collider": {"trigger": true, "enabled": )") +
                   (dataOn ? "true" : "false") +
                   R"(}, "behaviours": [{"type": "ColliderActivator"}]}])");
        w.start();
        hp::BoxCollider& box = *w.object("Hedge").collider();
        // Tenth-second frames: it starts as the first begins (game time 0), so switches fall
        // on frames 4, 10, 14, 20.
        std::vector<bool> seen;
        for (int frame = 1; frame <= 21; ++frame) {
            w.frames(1, 0.1f);
            seen.push_back(box.enabled());
        }
        std::vector<bool> expected;
        // Frames 1 to 3 keep the level data's state, 4 to 9 are on, 10 to 13 off, 14 to 19 on, and
        // 20 and 21 off again, which takes in the start of a second round.
        for (int frame = 1; frame <= 21; ++frame)
            expected.push_back(frame < 4 ? dataOn : (frame < 10 || (frame >= 14 && frame < 20)));
        EXPECT_EQ(seen, expected);
    }
}

TEST(ColliderActivator, WithoutAColliderSwitchesNothing) {
    TestWorld w;
    w.addScene(R"([{"name": "Bare", "behaviours": [{"type": "ColliderActivator"}]}])");
    w.start();
    // Long enough to pass several switch times, so the missing collider is met on both the on and
    // the off switch.
    w.seconds(3);
    EXPECT_EQ(w.object("Bare").collider(), nullptr);
}
