#include "Probe.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

using probe::journal;
using probe::Probe;
using testing_support::TestWorld;

namespace {

// The journal entries of one probe, physics steps left out.
std::vector<std::string> only(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& j : journal)
        if (j.rfind(prefix, 0) == 0 && j.find(".fixed") == std::string::npos) out.push_back(j);
    return out;
}

TEST(FrameOrder, AwakeOfEveryObjectBeforeAnyStartAndStartBeforeFirstStepAndUpdate) {
    TestWorld w(probe::registerProbe);
    w.addScene(R"([
      {"name": "A", "behaviours": [{"type": "Probe", "label": "a"}]},
      {"name": "B", "behaviours": [{"type": "Probe", "label": "b"}]}
    ])");
    w.start();
    // Two frames of 1/60 s: the second one is the first with a physics step (0.02 s).
    w.frames(2);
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
    EXPECT_EQ(only("a."), (std::vector<std::string>{"a.disable", "a.enable", "a.update"}));
}

TEST(FrameOrder, RemovalIsDeferredToFrameEndAndTheObjectIsSkippedAtOnce) {
    TestWorld w(probe::registerProbe);
    w.addScene(R"([
      {"name": "A", "behaviours": [{"type": "Probe", "label": "a"}]},
      {"name": "B", "behaviours": [{"type": "Probe", "label": "b"}]}
    ])");
    w.start();
    w.frames(1);
    journal.clear();
    hp::GameObject& b = w.object("B");
    w.behaviour<Probe>("A").destroy(b);
    EXPECT_TRUE(b.isDestroyed());
    EXPECT_EQ(w.scene().find("B"), nullptr);
    hp::ObjectRef ref = b.ref();
    w.frames(1);
    EXPECT_TRUE(ref.empty());
    EXPECT_EQ(only("b."), (std::vector<std::string>{"b.disable", "b.destroy"}));
}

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
    hp::GameObject* t = a.spawn(a.spawnTemplate, hp::Vec2{3, 4});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->position().x, 3);
    EXPECT_EQ(only("t."), (std::vector<std::string>{"t.awake", "t.enable"}));
    w.frames(1);
    EXPECT_EQ(only("t."), (std::vector<std::string>{"t.awake", "t.enable", "t.start", "t.update"}));
}

} // namespace
