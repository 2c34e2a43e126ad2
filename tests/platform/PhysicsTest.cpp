#include "Probe.h"
#include "TestWorld.h"

#include "platform/objects/Scene.h"
#include "platform/world/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using probe::Probe;
using testing_support::TestWorld;

namespace {

// Listens to solid contacts only: pairs it makes with other such objects concern no one.
class Deaf final : public hp::Behaviour {
  public:
    static void describe(hp::ClassBuilder<Deaf>&) {}
};

// Overrides the hook in its private part. The check below must count it as a listener all the
// same, or its trigger entries would be left out without a word.
class HearsPrivately final : public hp::Behaviour {
  public:
    static void describe(hp::ClassBuilder<HearsPrivately>&) {}

  private:
    void onTriggerEnter(hp::GameObject&) override {}
};

static_assert(hp::overridesTriggerEnter<probe::Probe>());
static_assert(hp::overridesTriggerEnter<HearsPrivately>());
static_assert(!hp::overridesTriggerEnter<Deaf>());

void registerWithDeaf(hp::Registry& r) {
    probe::registerProbe(r);
    r.add<Deaf>("Deaf");
}

TEST(Physics, ForceGivesFTimesStepOverMassAndImpulseGivesJOverMass) {
    for (float mass : {1.0f, 2.0f, 4.0f}) {
        TestWorld w(probe::registerProbe);
        // With gravity off, any change of velocity comes from the force or the impulse alone.
        w.settings().gravity = {0, 0};
        w.addScene(R"([{"name": "Body", "body": {"type": "dynamic", "mass": )" +
                   std::to_string(mass) + R"(}, "collider": {}}])");
        w.start();
        hp::RigidBody& body = *w.object("Body").body();
        body.addForce({0, 50}, hp::ForceMode::Force);
        EXPECT_FLOAT_EQ(body.velocity().y, 0) << "a force acts over the next step";
        // For mass 2 the step adds 50 * 0.02 / 2 = 0.5 to the velocity.
        w.frames(2); // one physics step of 0.02 s
        EXPECT_NEAR(body.velocity().y, 50 * 0.02f / mass, 1e-5f);
        // Five frames make 0.083 s, which is four steps. The three further steps leave the
        // velocity as it was, so the force was cleared after its step.
        w.frames(3); // the force lasted one step only
        EXPECT_NEAR(body.velocity().y, 50 * 0.02f / mass, 1e-5f);

        body.setVelocity({0, 0});
        body.addForce({0, 1}, hp::ForceMode::Impulse);
        // Read with no frame in between: unlike a force, an impulse changes the velocity inside
        // the call.
        EXPECT_NEAR(body.velocity().y, 1 / mass, 1e-6f);
    }
}

TEST(Physics, GravityScaleAndWriteBack) {
    TestWorld w(probe::registerProbe);
    w.addScene(
        R"([{"name": "Half", "position": [0, 10], "body": {"gravityScale": 0.5}, "collider": {}},
                   {"name": "Fixed", "position": [5, 10], "body": {"type": "kinematic"}, "collider": {}}])");
    w.start();
    w.seconds(1);
    // One second at half gravity gives about -4.9. Each step adds 0.098, so the tolerance allows
    // for one step more or less.
    EXPECT_NEAR(w.object("Half").body()->velocity().y, -9.81f * 0.5f, 0.1f);
    EXPECT_LT(w.object("Half").position().y, 10);
    EXPECT_EQ(w.object("Fixed").position().y, 10);
}

// A static trigger region and a plain object moved by hand (no dynamic body): Box2D
// alone reports nothing between them.
TEST(Physics, TriggerEnterOncePerEntryAndAgainAfterLeaving) {
    TestWorld w(probe::registerProbe);
    w.addScene(R"([
      {"name": "Region", "collider": {"size": [2, 2], "trigger": true},
       "behaviours": [{"type": "Probe", "label": "region"}]},
      {"name": "Walker", "position": [-5, 0], "collider": {"size": [1, 1]},
       "behaviours": [{"type": "Probe", "label": "walker"}]}
    ])");
    w.start();
    auto& region = w.behaviour<Probe>("Region");
    auto& walker = w.behaviour<Probe>("Walker");
    hp::GameObject& o = w.object("Walker");
    // The two overlap while the walker is between -1.5 and 1.5, about thirty frames, and still
    // there is one entry on each side.
    for (int i = 0; i < 100; ++i) { // -5 .. +5: through the region once
        o.translate({0.1f, 0});
        w.frames(1);
    }
    EXPECT_EQ(region.contacts, (std::vector<std::string>{"trigger:Walker"}));
    EXPECT_EQ(walker.contacts, (std::vector<std::string>{"trigger:Region"}));
    for (int i = 0; i < 100; ++i) { // and back again
        o.translate({-0.1f, 0});
        w.frames(1);
    }
    // Leaving ended the pair, so the way back counts as a new entry.
    EXPECT_EQ(region.contacts.size(), 2u);

    // A disabled collider or an inactive object does not trigger.
    o.collider()->setEnabled(false);
    // Right in the middle of the region, so only the disabled collider can explain the missing
    // entry.
    o.setPosition(hp::Vec2{0, 0});
    w.frames(3);
    EXPECT_EQ(region.contacts.size(), 2u);
}

TEST(Physics, SolidContactsEnterStayExit) {
    TestWorld w(probe::registerProbe);
    w.addScene(R"([
      {"name": "Ground", "position": [0, -1], "collider": {"size": [10, 1]},
       "behaviours": [{"type": "Probe", "label": "ground"}]},
      {"name": "Box", "position": [0, 0.2], "body": {"type": "dynamic"}, "collider": {"size": [1, 1]},
       "behaviours": [{"type": "Probe", "label": "box"}]}
    ])");
    // The box starts 0.2 above the ground, falls for about ten steps and then rests, which leaves
    // some forty "stay" entries in the second.
    w.start();
    w.seconds(1);
    auto& box = w.behaviour<Probe>("Box");
    ASSERT_FALSE(box.contacts.empty());
    EXPECT_EQ(box.contacts.front(), "enter:Ground");
    EXPECT_EQ(box.contacts.back(), "stay:Ground");
    const auto enters = std::count(box.contacts.begin(), box.contacts.end(), "enter:Ground");
    EXPECT_EQ(enters, 1);
    EXPECT_GT(std::count(box.contacts.begin(), box.contacts.end(), "stay:Ground"), 20);

    // Lifting the box away by hand must end the contact just as moving apart would.
    w.object("Box").setPosition(hp::Vec2{0, 5});
    w.frames(3);
    EXPECT_EQ(std::count(box.contacts.begin(), box.contacts.end(), "exit:Ground"), 1);
    EXPECT_EQ(w.behaviour<Probe>("Ground").contacts.front(), "enter:Box");
}

// The region's probe is set to spawn a Spark and to remove the visitor from inside its trigger
// hook, so objects come and go while contacts are still being handed out.
TEST(Physics, HookMaySpawnAndRemoveDuringDispatch) {
    TestWorld w(probe::registerProbe);
    w.addTemplate("Spark", R"({"name": "Spark", "particles": {}})");
    w.addScene(R"([
      {"name": "Region", "collider": {"size": [2, 2], "trigger": true},
       "behaviours": [{"type": "Probe", "label": "region", "spawnTemplate": "Spark", "consume": true}]},
      {"name": "Walker", "position": [0.5, 0], "collider": {"size": [1, 1]}}
    ])");
    w.start();
    w.frames(2);
    auto& region = w.behaviour<Probe>("Region");
    EXPECT_EQ(region.contacts, (std::vector<std::string>{"trigger:Walker"}));
    EXPECT_EQ(w.tryObject("Walker"), nullptr);
    ASSERT_NE(w.tryObject("Spark"), nullptr);
    // The spark appears where the walker stood, at x 0.5, and not at the region's centre.
    EXPECT_FLOAT_EQ(w.object("Spark").position().x, 0.5f);
    w.frames(3);
    EXPECT_EQ(region.contacts.size(), 1u);
}

// A raft that a behaviour moves every frame (or every step), and a girl standing on it.
std::string raftScene(const std::string& drift) {
    return R"([
      {"name": "Raft", "collider": {"size": [6, 0.5]},
       "behaviours": [{"type": "Probe", "label": "raft", )" +
           drift + R"(}]},
      {"name": "Girl", "position": [0, 0.75], "body": {}, "collider": {"size": [1, 1]},
       "behaviours": [{"type": "Probe", "label": "girl"}]}
    ])";
}

long countOf(const std::vector<std::string>& contacts, const std::string& what) {
    return std::count(contacts.begin(), contacts.end(), what);
}

TEST(Physics, WhatStandsOnAMovedColliderRidesAlongAndStaysInContact) {
    struct Case {
        const char* drift;
        hp::Vec2 velocity;
    };
    const Case cases[] = {
        {R"("drift": [0, -0.3])", {0, -0.3f}},   // sinking
        {R"("drift": [0, 0.3])", {0, 0.3f}},     // rising
        {R"("drift": [-1.5, 0])", {-1.5f, 0}},   // drifting left
        {R"("fixedDrift": [1, 0])", {1, 0}},     // moved in whole physics steps
        {R"("drift": [-1, -0.2])", {-1, -0.2f}}, // both
    };
    for (const Case& c : cases) {
        // The frame times cover both sides of the 0.02 s step: at 1/15 s a frame holds three or
        // four steps, while at 1/144 s a step comes only about every third frame.
        for (float dt : {1.0f / 15, 1.0f / 60, 1.0f / 144}) {
            SCOPED_TRACE(std::string(c.drift) + " at dt " + std::to_string(dt));
            TestWorld w(probe::registerProbe);
            w.addScene(raftScene(c.drift));
            w.start();
            w.seconds(0.5, dt); // landed and carried up to speed
            auto& girl = w.behaviour<Probe>("Girl");
            // Drops the landing, so an "enter" or "exit" found later would mean that contact was
            // lost on the ride.
            girl.contacts.clear();
            const hp::Vec3 raft0 = w.object("Raft").position();
            const hp::Vec3 girl0 = w.object("Girl").position();
            // Steps are counted by the engine and not worked out from the time, since rounding
            // could shift the number by one.
            const std::uint64_t steps0 = w.engine().physicsSteps();
            w.seconds(3, dt);
            const long steps = static_cast<long>(w.engine().physicsSteps() - steps0);
            EXPECT_EQ(countOf(girl.contacts, "exit:Raft"), 0);
            EXPECT_EQ(countOf(girl.contacts, "enter:Raft"), 0);
            // One "stay" per step and no more, even when several steps share a frame or a frame
            // has none.
            EXPECT_EQ(countOf(girl.contacts, "stay:Raft"), steps) << "in contact on every step";
            const hp::Vec3 raft1 = w.object("Raft").position();
            const hp::Vec3 girl1 = w.object("Girl").position();
            EXPECT_NEAR(raft1.x - raft0.x, c.velocity.x * 3, 0.05f);
            // Sideways she is moved by the raft's motion and may lag a little, so the margin is
            // wide; her height must match to 0.02.
            EXPECT_NEAR(girl1.x - girl0.x, raft1.x - raft0.x, 0.3f) << "carried along";
            EXPECT_NEAR(girl1.y - girl0.y, raft1.y - raft0.y, 0.02f) << "standing on it";
        }
    }
}

TEST(Physics, AMoveOfMoreThanAUnitAtOnceIsAJumpNotASweep) {
    TestWorld w(probe::registerProbe);
    w.addScene(raftScene(R"("drift": [0, 0])"));
    w.start();
    w.seconds(0.5);
    hp::GameObject& raft = w.object("Raft");
    hp::GameObject& girl = w.object("Girl");
    // A sweep over 20 units in one frame would give the raft a huge speed and fling the girl along
    // with it.
    raft.setPosition(hp::Vec2{-20, 0}); // back to its point, far behind
    w.frames(1);
    EXPECT_FLOAT_EQ(raft.position().x, -20);
    EXPECT_NEAR(girl.body()->velocity().x, 0, 1e-3f) << "nothing is dragged along the way";
    EXPECT_NEAR(girl.position().x, 0, 1e-3f);
    w.seconds(1);
    // She falls for a second with nothing beneath her, which shows that the old contact did not
    // keep holding her up.
    EXPECT_LT(girl.position().y, -1) << "left without support";
}

// Removal waits for the frame's end, so an object that removes itself in its own hook
// still reaches every other hook of the contact, on both sides, in either scene order.
TEST(Physics, EveryHookOfBothObjectsHearsAContactEvenWhenOneRemovesItself) {
    // Both of the item's probes ask for its removal, so the second request comes while the first
    // is still waiting.
    const std::string itemJson = R"({"name": "Item", "collider": {"trigger": true},
       "behaviours": [{"type": "Probe", "label": "item", "leave": true},
                      {"type": "Probe", "label": "item", "leave": true}]})";
    const std::string girlJson = R"({"name": "Girl", "position": [-5, 0], "collider": {},
       "behaviours": [{"type": "Probe", "label": "girl"}, {"type": "Probe", "label": "girl"}]})";
    // Both scene orders are tried, as the result must not depend on which object's hooks are
    // called first.
    for (bool itemFirst : {true, false}) {
        SCOPED_TRACE(itemFirst ? "item first" : "girl first");
        TestWorld w(probe::registerProbe);
        w.addScene("[" + (itemFirst ? itemJson + "," + girlJson : girlJson + "," + itemJson) + "]");
        w.start();
        w.frames(2);
        auto& girl = w.behaviour<Probe>("Girl");
        // The lookup by type is used for the first probe, so the second is taken from the list by
        // its position.
        auto& girl2 = *w.object("Girl").behaviours()[1];
        w.object("Girl").setPosition(hp::Vec2{0, 0});
        w.frames(1);
        EXPECT_EQ(girl.contacts, (std::vector<std::string>{"trigger:Item"}));
        EXPECT_EQ(static_cast<Probe&>(girl2).contacts, girl.contacts);
        // The item's own two: the one that left, and the one after it.
        EXPECT_EQ(std::count(probe::journal.begin(), probe::journal.end(), "item.trigger"), 2);
        // One "destroy" for each of the two probes, although the removal was asked for twice.
        EXPECT_EQ(std::count(probe::journal.begin(), probe::journal.end(), "item.destroy"), 2);
        EXPECT_EQ(w.tryObject("Item"), nullptr);
    }
}

TEST(Physics, OneTriggerEnterPerPairOfObjectsWhateverTheirColliders) {
    TestWorld w(probe::registerProbe);
    w.addScene(R"([
      {"name": "Region", "collider": {"size": [2, 2], "trigger": true},
       "behaviours": [{"type": "Probe", "label": "region"}]},
      {"name": "Girl", "position": [-5, 0],
       "colliders": [{"size": [1, 1]}, {"size": [0.5, 0.5], "offset": [0, 0.8], "trigger": true}],
       "behaviours": [{"type": "Probe", "label": "girl"}]}
    ])");
    w.start();
    auto& region = w.behaviour<Probe>("Region");
    auto& girl = w.behaviour<Probe>("Girl");
    hp::GameObject& o = w.object("Girl");
    // The body overlaps the region from -1.5 to 1.5 and the small upper collider from -1.25 to
    // 1.25. The second arrives while the first is inside, and it must not count as another entry.
    for (int i = 0; i < 100; ++i) { // through the region once, both colliders in it a while
        o.translate({0.1f, 0});
        w.frames(1);
    }
    EXPECT_EQ(region.contacts, (std::vector<std::string>{"trigger:Girl"}));
    EXPECT_EQ(girl.contacts, (std::vector<std::string>{"trigger:Region"}));
}

// Neither body moves by itself here: the pair changes only by switching on and off, by
// jumps, and by spawning into place, and each entry is heard once.
TEST(Physics, PairsOfBodiesAtRestEnterWhenTheyAppearAndEndWhenSwitchedOff) {
    TestWorld w(probe::registerProbe);
    w.addTemplate("Rock", R"({"name": "Rock", "body": {"type": "static"}, "collider": {}})");
    w.addScene(R"([
      {"name": "Region", "body": {"type": "static"}, "collider": {"size": [2, 2], "trigger": true},
       "behaviours": [{"type": "Probe", "label": "region"}]},
      {"name": "Stone", "active": false, "body": {"type": "static"}, "collider": {}},
      {"name": "Walker", "position": [-5, 0], "collider": {}}
    ])");
    w.start();
    auto& region = w.behaviour<Probe>("Region");
    w.frames(5);
    EXPECT_TRUE(region.contacts.empty());

    hp::GameObject& stone = w.object("Stone");
    stone.setActive(true);
    // Sixty frames at rest: the entry is heard although nothing moves, and it is not repeated
    // while the overlap lasts.
    w.frames(60);
    EXPECT_EQ(region.contacts, (std::vector<std::string>{"trigger:Stone"}));
    stone.setActive(false);
    // These frames let a step see the stone gone; only then is its return a new entry.
    w.frames(2);
    stone.setActive(true);
    w.frames(2);
    EXPECT_EQ(region.contacts.size(), 2u) << "switched off and on is a fresh entry";
    stone.collider()->setEnabled(false);
    w.frames(2);
    stone.collider()->setEnabled(true);
    w.frames(2);
    EXPECT_EQ(region.contacts.size(), 3u);

    // The walker has stood long enough to sleep; a jump in is still an entry, and so is
    // a jump out and back.
    w.seconds(2);
    hp::GameObject& walker = w.object("Walker");
    for (float x : {0.0f, -5.0f, 0.0f}) {
        walker.setPosition(hp::Vec2{x, 0});
        w.frames(3);
    }
    // The walker jumps in, out and in again, which makes two entries.
    EXPECT_EQ(std::count(region.contacts.begin(), region.contacts.end(), "trigger:Walker"), 2);

    w.spawn("Rock", {0.5f, 0});
    w.frames(2);
    // Spawned at 0.5, already inside the region, and heard as an entry without ever having moved
    // there.
    EXPECT_EQ(region.contacts.back(), "trigger:Rock");
    w.scene().destroy(stone);
    w.frames(2);
    // Three entries from the stone, two from the walker and one from the rock. Destroying the
    // stone adds none.
    EXPECT_EQ(region.contacts.size(), 6u);
}

// Scenery against scenery, none of it listening, costs no overlap test; a listener added to
// one later hears entries from then on, not the overlap it was given.
TEST(Physics, PairsNoHookHearsAreNeverTested) {
    TestWorld w(registerWithDeaf);
    w.addScene(R"([
      {"name": "Hill", "collider": {"size": [4, 2], "trigger": true}, "behaviours": [{"type": "Deaf"}]},
      {"name": "Tree", "position": [1, 0], "collider": {"size": [1, 3], "trigger": true}},
      {"name": "Cloud", "position": [-1, 0], "collider": {"size": [1, 1], "trigger": true},
       "behaviours": [{"type": "Deaf"}]}
    ])");
    w.start();
    hp::GameObject& cloud = w.object("Cloud");
    // Carries the cloud from -1 to 0.5, inside the hill all the way and into the tree at the end.
    for (int i = 0; i < 30; ++i) {
        cloud.translate({0.05f, 0});
        w.frames(1);
    }
    const hp::Physics& physics = w.scene().physics();
    // Overlaps did occur, so a count of zero means the pairs were left out beforehand and not
    // tested and then dropped.
    EXPECT_EQ(physics.triggerPairsTested(), 0u);

    const hp::ClassInfo* info = w.registry().find("Probe");
    auto& ears = static_cast<Probe&>(cloud.addBehaviour(info->create(), *info));
    w.frames(5);
    EXPECT_TRUE(ears.contacts.empty()) << "the cloud was in the hill and tree already";
    EXPECT_GT(physics.triggerPairsTested(), 0u);
    // Moves the cloud clear of everything, so that coming back is a true entry.
    cloud.setPosition(hp::Vec2{10, 0});
    w.frames(2);
    cloud.setPosition(hp::Vec2{-1, 0});
    w.frames(2);
    std::sort(ears.contacts.begin(), ears.contacts.end());
    // At -1 the cloud spans -1.5 to -0.5, which is inside the hill but short of the tree at 0.5,
    // so only the hill is heard.
    EXPECT_EQ(ears.contacts, (std::vector<std::string>{"trigger:Hill"}));
}

// Coins that hear nothing drift through a girl who does. Whether she is one of few that
// hear (each coin tested against them) or of many (the world searched), she hears each
// coin once, in the order they reach her; Box2D solves none of them and makes no contact
// for a trigger.
TEST(Physics, DriftingTriggersMeetTheFewOrTheManyWhoHearAlike) {
    for (const int listeners : {0, 40}) {
        TestWorld w(registerWithDeaf);
        std::string scene = R"([{"name": "Girl", "collider": {"size": [1, 2]},
                                 "behaviours": [{"type": "Probe", "label": "girl"}]})";
        for (int i = 0; i < 5; ++i)
            scene += R"(, {"name": "Coin)" + std::to_string(i) + R"(", "position": [)" +
                     std::to_string(3 + 2 * i) + R"(, 0.3], "collider": {"size": [0.5, 0.5],
                     "trigger": true}, "behaviours": [{"type": "Deaf"}]})";
        // Far away, hearing, and never met.
        for (int i = 0; i < listeners; ++i)
            scene += R"(, {"name": "Ear", "position": [0, 50], "collider": {"size": [1, 1]},
                         "behaviours": [{"type": "Probe", "label": "ear"}]})";
        w.addScene(scene + "]");
        w.start();
        auto& girl = w.behaviour<Probe>("Girl");
        for (int frame = 0; frame < 120; ++frame) { // 6 units a second for 2 s
            for (int i = 0; i < 5; ++i)
                w.object("Coin" + std::to_string(i)).translate({-0.1f, 0});
            w.frames(1);
        }
        EXPECT_EQ(girl.contacts,
                  (std::vector<std::string>{"trigger:Coin0", "trigger:Coin1", "trigger:Coin2",
                                            "trigger:Coin3", "trigger:Coin4"}))
            << listeners << " listeners";
        b2World& world = w.scene().physics().world();
        EXPECT_EQ(world.GetContactCount(), 0) << listeners << " listeners";
        for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            EXPECT_FALSE(b->IsAwake()) << listeners << " listeners";
    }
}

// A trigger carried by a falling body is where the body took it at every step's trigger
// pass, not a step behind.
TEST(Physics, ATriggerCarriedByASimulatedBodyIsWhereItTookIt) {
    TestWorld w(probe::registerProbe);
    w.addScene(R"([{"name": "Ball", "position": [0, 5], "body": {"mass": 1},
                    "collider": {"size": [1, 1]},
                    "children": [{"name": "Sensor", "collider": {"size": [2, 2], "trigger": true},
                                  "behaviours": [{"type": "Probe"}]}]}])");
    w.start();
    const hp::GameObject& sensor = w.object("Ball/Sensor");
    for (int frame = 0; frame < 30; ++frame) {
        w.frames(1);
        for (b2Body* b = w.scene().physics().world().GetBodyList(); b; b = b->GetNext())
            if (reinterpret_cast<const hp::GameObject*>(b->GetUserData().pointer) == &sensor) {
                EXPECT_EQ(b->GetPosition().x, sensor.position().x) << "frame " << frame;
                EXPECT_EQ(b->GetPosition().y, sensor.position().y) << "frame " << frame;
            }
    }
    EXPECT_LT(sensor.position().y, 4.0f) << "it fell";
}

} // namespace

// A girl-sized box on the ground ducks to half height and back while a beam at head height
// sweeps past: the resize counts at once, keeps her footing, her mass and her ground contact.
TEST(Physics, AResizedColliderTakesEffectAtOnceAndKeepsItsContacts) {
    TestWorld w(probe::registerProbe);
    w.addScene(R"([
      {"name": "Ground", "position": [0, -0.5], "collider": {"size": [20, 1]}},
      {"name": "Box", "position": [0, 1.0], "body": {"type": "dynamic", "mass": 2},
       "collider": {"size": [1, 2]}, "behaviours": [{"type": "Probe", "label": "box"}]},
      {"name": "Beam", "position": [-6, 1.6], "collider": {"size": [0.5, 0.4], "trigger": true}}
    ])");
    w.start();
    // Lets the box settle, so that the height read next is a resting one to compare with.
    w.seconds(0.5f);
    hp::GameObject& box = w.object("Box");
    auto& probe = w.behaviour<Probe>("Box");
    const float standing = box.position().y;
    // Carries the beam 12 units to the right in 60 frames, past the box at 0, and gives the number
    // of trigger entries the box heard.
    auto sweep = [&](float from) {
        hp::GameObject& beam = w.object("Beam");
        beam.setPosition(hp::Vec2{from, 1.6f});
        w.frames(1);
        // Cleared after the jump back to the start, so that only the sweep itself is counted.
        probe.contacts.clear();
        for (int i = 0; i < 60; ++i) {
            beam.translate({0.2f, 0});
            w.frames(1);
        }
        return std::count(probe.contacts.begin(), probe.contacts.end(), "trigger:Beam");
    };

    // Half the height with the centre 0.5 lower leaves the feet in place. The box now reaches up
    // to 1, below the beam, which spans 1.4 to 1.8.
    box.collider()->resize({1, 1}, {0, -0.5f});
    EXPECT_EQ(sweep(-6), 0) << "the beam passes over the lowered box";
    EXPECT_NEAR(box.position().y, standing, 0.02f) << "the box keeps its feet where they were";
    EXPECT_EQ(std::count(probe.contacts.begin(), probe.contacts.end(), "exit:Ground"), 0);
    EXPECT_GT(std::count(probe.contacts.begin(), probe.contacts.end(), "stay:Ground"), 10);
    hp::RigidBody& body = *box.body();
    // Stops any leftover motion, so the velocity read next is the impulse alone: 1 / 2 = 0.5. Had
    // the mass followed the halved shape, it would differ.
    body.setVelocity({0, 0});
    body.addForce({0, 1}, hp::ForceMode::Impulse);
    EXPECT_NEAR(body.velocity().y, 0.5f, 1e-5f) << "the mass is the template's, not the shape's";
    // Gives the box time to come down from that small hop before it stands up.
    w.seconds(1);

    // At full height the box reaches 2 again, so the same sweep now meets it, and exactly once.
    box.collider()->resize({1, 2}, {0, 0});
    EXPECT_EQ(sweep(-6), 1) << "stood up again, the box is in the beam's way";
}
