/*
 * Checks the order in which the engine calls a behaviour's hooks, and what happens when objects
 * are switched, spawned, added or destroyed between frames or in the middle of a pass. The tests
 * build a small scene from JSON, run a set number of frames and mostly compare the journal, a list
 * shared by all probes in which each hook leaves "label.hook". Many clear it once the objects have
 * started, so that only the hooks under test remain. Switcher and Scatterer make their changes
 * from inside an update and a removal, where the engine is still walking its lists.
 */
#include "Probe.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using probe::journal;
using probe::Probe;
using testing_support::TestWorld;

namespace {

// In its update, before its target's turn in the same pass, does one thing to the target.
class Switcher final : public hp::Behaviour {
  public:
    // Must name an object with at least one behaviour, and one with a parent for the two parent
    // actions, since update() uses both unchecked.
    hp::ObjectRef target;
    std::string action;

    void update() override {
        hp::GameObject* t = target.get();
        // After "destroy" the target is gone in later frames and the reference gives null.
        if (!t) return;
        if (action == "disable" || action == "enable")
            t->behaviours().front()->setEnabled(action == "enable");
        else if (action == "deactivateParent" || action == "activateParent")
            t->parent()->setActive(action == "activateParent");
        else if (action == "destroy")
            destroy(*t);
    }
    // These names are the keys that scene data uses to fill the fields.
    static void describe(hp::ClassBuilder<Switcher>& c) {
        c.field("target", &Switcher::target).field("action", &Switcher::action);
    }
};

// Only a class's own hooks put it in a pass.
class StartsOnly final : public hp::Behaviour {
  public:
    void start() override {}
    static void describe(hp::ClassBuilder<StartsOnly>&) {}
};
// Checked while compiling: Switcher belongs in the update pass only, Probe in both passes, and
// StartsOnly in neither, although it does override a hook.
static_assert(hp::overridesUpdate<Switcher>() && !hp::overridesFixedUpdate<Switcher>());
static_assert(hp::overridesUpdate<Probe>() && hp::overridesFixedUpdate<Probe>());
static_assert(!hp::overridesUpdate<StartsOnly>() && !hp::overridesFixedUpdate<StartsOnly>());

void registerWithSwitcher(hp::Registry& r) {
    probe::registerProbe(r);
    r.add<Switcher>("Switcher");
}

// Two objects in scene order, a probe on each.
const char* const kTwoProbes = R"([
  {"name": "A", "behaviours": [{"type": "Probe", "label": "a"}]},
  {"name": "B", "behaviours": [{"type": "Probe", "label": "b"}]}
])";

// The journal entries of one probe, physics steps left out.
std::vector<std::string> only(const std::string& prefix) {
    // The prefix should end with the dot: "a." matches "a.update" but not "a2.update". Physics
    // steps are dropped because their number in a frame depends on the time left over from earlier
    // frames.
    std::vector<std::string> out;
    for (auto& j : journal)
        if (j.rfind(prefix, 0) == 0 && j.find(".fixed") == std::string::npos) out.push_back(j);
    return out;
}

TEST(FrameOrder, AwakeOfEveryObjectBeforeAnyStartAndStartBeforeFirstStepAndUpdate) {
    TestWorld w(probe::registerProbe);
    w.addScene(kTwoProbes);
    w.start();
    // Two frames of 1/60 s: the second one is the first with a physics step (0.02 s).
    w.frames(2);
    // Awake and enable come as a pair for each object, while start waits until both pairs are
    // done. In the second frame the physics step runs before the update.
    const std::vector<std::string> expected = {"a.awake", "a.enable", "b.awake",  "b.enable",
                                               "a.start", "b.start",  "a.update", "b.update",
                                               "a.fixed", "b.fixed",  "a.update", "b.update"};
    EXPECT_EQ(journal, expected);
}

TEST(FrameOrder, InactiveObjectWakesWhenActivatedAndStartsBeforeItsFirstUpdate) {
    TestWorld w(probe::registerProbe);
    w.addScene(
        R"([{"name": "A", "active": false, "behaviours": [{"type": "Probe", "label": "a"}]}])");
    w.start();
    w.frames(3);
    // An inactive object gets no hook at all, not even awake.
    EXPECT_TRUE(journal.empty());
    w.object("A").setActive(true);
    w.frames(1);
    EXPECT_EQ(only("a."), (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update"}));
}

TEST(FrameOrder, DisabledBehaviourGetsNoUpdateButHooksOnEnableAndDisable) {
    TestWorld w(probe::registerProbe);
    w.addScene(R"([{"name": "A", "behaviours": [{"type": "Probe", "label": "a"}]}])");
    w.start();
    w.frames(1);
    auto& p = w.behaviour<Probe>("A");
    journal.clear();
    p.setEnabled(false);
    w.frames(3);
    p.setEnabled(true);
    w.frames(1);
    // There is no second "a.start": a behaviour starts once, and enabling it again only resumes
    // its updates.
    EXPECT_EQ(only("a."), (std::vector<std::string>{"a.disable", "a.enable", "a.update"}));
}

TEST(FrameOrder, RemovalIsDeferredToFrameEndAndTheObjectIsSkippedAtOnce) {
    TestWorld w(probe::registerProbe);
    w.addScene(kTwoProbes);
    w.start();
    w.frames(1);
    journal.clear();
    hp::GameObject& b = w.object("B");
    w.behaviour<Probe>("A").destroy(b);
    // The object is marked and hidden from find() at once but stays in memory until the frame
    // ends, so b can still be used to take a reference. After the frame that reference is empty,
    // and the missing "b.update" shows that B was skipped meanwhile.
    EXPECT_TRUE(b.isDestroyed());
    EXPECT_EQ(w.scene().find("B"), nullptr);
    hp::ObjectRef ref = b.ref();
    w.frames(1);
    EXPECT_TRUE(ref.empty());
    EXPECT_EQ(only("b."), (std::vector<std::string>{"b.disable", "b.destroy"}));
}

// B is due after 0.5 s of game time. The 2 s at scale 0 add nothing; then 0.45 s is still too
// early, and another 0.1 s brings the total to 0.55 s, past the limit.
TEST(FrameOrder, DelayedRemovalCountsScaledTime) {
    TestWorld w(probe::registerProbe);
    w.addScene(R"([{"name": "A", "behaviours": [{"type": "Probe"}]}, {"name": "B"}])");
    w.start();
    w.behaviour<Probe>("A").destroy(w.object("B"), 0.5f);
    w.engine().setTimeScale(0);
    w.seconds(2);
    ASSERT_NE(w.scene().find("B"), nullptr);
    w.engine().setTimeScale(1);
    w.seconds(0.45);
    EXPECT_NE(w.scene().find("B"), nullptr);
    w.seconds(0.1);
    EXPECT_EQ(w.scene().find("B"), nullptr);
}

TEST(FrameOrder, SpawnedObjectAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    TestWorld w(probe::registerProbe);
    w.addTemplate("Thing", R"({"name": "Thing", "behaviours": [{"type": "Probe", "label": "t"}]})");
    w.addScene(
        R"([{"name": "A", "behaviours": [{"type": "Probe", "label": "a", "spawnTemplate": "Thing"}]}])");
    w.start();
    w.frames(1);
    journal.clear();
    auto& a = w.behaviour<Probe>("A");
    // Awake and enable run inside spawn(), so the caller gets an object that is already awake;
    // start waits for the next frame.
    hp::GameObject* t = a.spawn(a.spawnTemplate, hp::Vec2{3, 4});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->position().x, 3);
    EXPECT_EQ(only("t."), (std::vector<std::string>{"t.awake", "t.enable"}));
    w.frames(1);
    EXPECT_EQ(only("t."), (std::vector<std::string>{"t.awake", "t.enable", "t.start", "t.update"}));
}

// What an earlier behaviour does to a later one counts in the same pass: the later one
// runs exactly when it is started, enabled and active at its turn.
TEST(FrameOrder, AChangeMadeEarlierInAPassDecidesWhetherALaterBehaviourRunsInIt) {
    // The two "before" flags set the probe's state just ahead of the frame under test, and runs
    // says whether its update is expected in that frame.
    struct Case {
        const char* action;
        bool enabledBefore, parentActiveBefore, runs;
    };
    const Case cases[] = {
        {"disable", true, true, false},          {"enable", false, true, true},
        {"deactivateParent", true, true, false}, {"activateParent", true, false, true},
        {"destroy", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TestWorld w(registerWithSwitcher);
        // S is listed before P, so the Switcher has its turn before the probe in the same pass.
        w.addScene(std::string(R"([
          {"name": "S", "behaviours": [{"type": "Switcher", "target": "P/B", "action": ")") +
                   c.action + R"("}]},
          {"name": "P", "children": [{"name": "B", "behaviours": [{"type": "Probe", "label": "b"}]}]}
        ])");
        w.start();
        auto& switcher = w.behaviour<Switcher>("S");
        // Kept off during the first frame, or it would act before the probe had started and the
        // case would test starting instead.
        switcher.setEnabled(false);
        w.frames(1); // b has started
        w.behaviour<Probe>("P/B").setEnabled(c.enabledBefore);
        w.object("P").setActive(c.parentActiveBefore);
        switcher.setEnabled(true);
        journal.clear();
        w.frames(1);
        const auto b = only("b.");
        // Only the update is looked for, since disabling, enabling or destroying the probe rightly
        // leaves other entries.
        EXPECT_EQ(std::find(b.begin(), b.end(), "b.update") != b.end(), c.runs);
    }
}

// A behaviour added later to an earlier object takes its place in scene order, not the end.
TEST(FrameOrder, ABehaviourAddedToAnEarlierObjectUpdatesInSceneOrder) {
    TestWorld w(probe::registerProbe);
    w.addScene(kTwoProbes);
    w.start();
    w.frames(1);
    const hp::ClassInfo& info = *w.registry().find("Probe");
    auto& added = static_cast<Probe&>(w.object("A").addBehaviour(info.create(), info));
    added.label = "a2";
    // A was woken when the scene started, so it is woken again for the sake of the new behaviour,
    // which then starts in the next frame.
    w.scene().wake(w.object("A"));
    w.frames(1); // a2 starts
    journal.clear();
    // The two frames before this one leave 2/60 - 0.02, about 0.013 s, unspent. Adding 0.02 s
    // gives about 0.033 s, enough for one step but not for two.
    w.frames(1, w.engine().fixedDeltaTime()); // one physics step
    EXPECT_EQ(journal, (std::vector<std::string>{"a.fixed", "a2.fixed", "b.fixed", "a.update",
                                                 "a2.update", "b.update"}));
}

} // namespace

namespace {

// Leaves many things behind when it goes: enough to make the scene's lists grow while the
// removal that called it is still walking them.
class Scatterer final : public hp::Behaviour {
  public:
    hp::TemplateRef piece;
    int pieces = 300;

    void onDestroy() override {
        // Each spawn adds to the scene's objects while the removal of this one is still in
        // progress.
        for (int i = 0; i < pieces; ++i) spawn(piece, hp::Vec2{static_cast<float>(i), 0});
    }
    static void describe(hp::ClassBuilder<Scatterer>& c) {
        c.field("piece", &Scatterer::piece).field("pieces", &Scatterer::pieces);
    }
};

} // namespace

TEST(FrameOrder, ThingsSpawnedWhileARemovalRunsAreKeptAndNothingIsReadFreed) {
    TestWorld w([](hp::Registry& r) {
        probe::registerProbe(r);
        r.add<Scatterer>("Scatterer");
    });
    w.addTemplate("Piece", R"({"name": "Piece"})");
    // The second pot goes when the scene closes, with the world.
    w.addScene(R"([{"name": "Pot", "behaviours": [{"type": "Scatterer", "piece": "Piece"}]},
                   {"name": "LastPot", "behaviours": [{"type": "Scatterer", "piece": "Piece"}]},
                   {"name": "Other", "behaviours": [{"type": "Probe"}]}])");
    w.start();
    w.frames(1);
    // Only marks the pot; its onDestroy, and so the spawning, runs with the removal at the end of
    // the next frame.
    w.behaviour<Probe>("Other").destroy(w.object("Pot"));
    w.frames(2);
    EXPECT_EQ(w.scene().find("Pot"), nullptr);
    EXPECT_NE(w.scene().find("Piece"), nullptr);
    std::size_t pieces = 0;
    for (const auto& o : w.scene().objects())
        if (o->name() == "Piece" && !o->isDestroyed()) ++pieces;
    // Exactly one pot's worth: none were lost while the lists grew, and LastPot has not scattered
    // yet.
    EXPECT_EQ(pieces, 300u);
}
