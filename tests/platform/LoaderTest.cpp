/*
 * Checks which problems the loader reports in broken content, and how templates, overrides and
 * button calls behave once a scene is running. For the first, ContentDir writes a small folder to
 * disk and its check() loads it, builds the scenes and returns problems that read "file: where:
 * message". For the second, TestWorld takes the same JSON directly and a probe records what
 * reached it. The last test reads one folder twice, first file by file as a running game does and
 * then whole, and compares what is reported.
 */
#include "Probe.h"
#include "TestWorld.h"

#include "platform/content/Content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using testing_support::TempDir;

namespace {

// A content folder written by the test.
struct ContentDir {
    TempDir dir;
    // The scene is the only one game.json lists. A template, if given, is saved as Thing.json and
    // is therefore used under the name "Thing"; an empty string writes no file.
    explicit ContentDir(const std::string& scene, const std::string& templ = "") {
        std::filesystem::create_directories(dir.path() / "scenes");
        std::filesystem::create_directories(dir.path() / "templates");
        std::filesystem::create_directories(dir.path() / "art");
        std::filesystem::create_directories(dir.path() / "sounds");
        std::ofstream(dir.path() / "game.json") << R"({"scenes": ["scenes/one.json"]})";
        std::ofstream(dir.path() / "scenes/one.json") << scene;
        if (!templ.empty()) std::ofstream(dir.path() / "templates/Thing.json") << templ;
        // One picture and one sound exist, so a scene can name "pic" or "beep" without causing a
        // problem of its own.
        std::ofstream(dir.path() / "art/pic.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
        std::ofstream(dir.path() / "sounds/beep.json") << "{}";
    }
    hp::Diagnostics check() {
        hp::Registry registry;
        probe::registerProbe(registry);
        hp::Diagnostics d;
        auto content = hp::Content::load(dir.path(), registry, d);
        // The engine is built even when the loader has reported problems, so those found while
        // reading and those found while building end up in one list.
        hp::Engine engine(*content, registry);
        engine.checkAll(d);
        return d;
    }
};

TEST(Loader, ParseErrorNamesFileLineAndColumn) {
    ContentDir c("[\n  {\"name\": \"A\",\n   \"tag\" \"x\"}\n]");
    auto d = c.check();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d.items()[0].file, "scenes/one.json");
    EXPECT_EQ(d.items()[0].where, "3:12"); // the end of the token that broke it
}

// One scene with many faults, to show that the loader goes on after each of them. The numbers in
// onClick[...] count from 0, and one entry can be wrong twice: onClick[1] lacks its argument and
// also calls Probe on an object that has none.
TEST(Loader, EveryProblemIsReportedWithFileObjectComponentAndField) {
    ContentDir c(R"([
      {"name": "Canvas", "children": [
        {"name": "Panel", "sprite": {"image": "nopic", "size": "big"}},
        {"name": "Button", "ui": {"type": "button", "onClick": [
          {"target": "Canvas/Nowhere", "call": "Probe.Tick"},
          {"target": "Canvas", "call": "Probe.Call"},
          {"target": "Canvas", "call": "Probe.Missing"},
          {"target": "Canvas", "call": "Ghost.Do"}]}}]},
      {"name": "A", "behaviours": [
        {"type": "Probe", "label": 3, "target": "Nobody", "spawnTemplate": "NoTemplate", "colour": 1},
        {"type": "Unknown"}]},
      {"name": "B", "colour": 2, "body": {"type": "floaty"}}
    ])");
    auto d = c.check();
    const std::vector<std::string> expected = {
        "scenes/one.json: Canvas/Panel: sprite: image: no picture named 'nopic'",
        "scenes/one.json: Canvas/Panel: sprite: size: expected [x, y]",
        "scenes/one.json: Canvas/Button: ui.onClick[2]: call: Probe has no method 'Missing'",
        "scenes/one.json: Canvas/Button: ui.onClick[3]: call: unknown behaviour 'Ghost'",
        "scenes/one.json: Canvas/Button: ui.onClick[1]: arg: Probe.Call needs a whole-number "
        "argument",
        "scenes/one.json: A: Probe: colour: unknown field of Probe",
        "scenes/one.json: A: Unknown: unknown behaviour 'Unknown'",
        "scenes/one.json: B: body: type: expected \"dynamic\", \"kinematic\" or \"static\", not "
        "'floaty'",
        "scenes/one.json: B: unknown key 'colour'",
        "scenes/one.json: A: Probe: label: expected a string",
        "scenes/one.json: A: Probe: target: no object 'Nobody'",
        "scenes/one.json: A: Probe: spawnTemplate: no template named 'NoTemplate'",
        "scenes/one.json: Canvas/Button: ui.onClick[0]: no object 'Canvas/Nowhere'",
        "scenes/one.json: Canvas/Button: ui.onClick[1]: object 'Canvas' has no behaviour Probe",
    };
    // Looks for each line by itself, so the order in which problems are found does not matter.
    for (auto& e : expected)
        EXPECT_TRUE(d.contains(e)) << "missing: " << e << "\n"
                                   << [&] {
                                          // Evaluated only when the check fails, and then prints
                                          // the problems that were really found.
                                          std::ostringstream s;
                                          d.print(s);
                                          return s.str();
                                      }();
}

// A template laid into a scene is checked there, merged, so it may name the scene's
// objects (a level's canvas calls the player); a spawned one resolves inside itself.
TEST(Loader, TemplatesAreCheckedWhereTheyAreUsed) {
    // Thing is laid in as T1, where Eye is its own child and Player is in the scene, so only
    // Elsewhere fails. Spawned is merely named by a spawner and checked alone: it finds its Eye
    // but no Player. With the missing template that makes three problems.
    ContentDir c(R"([{"name": "Player"},
                     {"template": "Thing", "name": "T1"}, {"template": "Missing"},
                     {"name": "Spawner", "behaviours": [{"type": "Probe", "spawnTemplate": "Spawned"}]}])",
                 R"({"name": "Thing", "children": [{"name": "Eye"}],
                     "behaviours": [{"type": "Probe", "target": "Eye"}, {"type": "Probe", "target": "Player"},
                                    {"type": "Probe", "target": "Elsewhere"}]})");
    // The constructor takes a single template, so the second is written here; check() reads the
    // folder only when called.
    std::ofstream(c.dir.path() / "templates/Spawned.json")
        << R"({"name": "Spawned", "children": [{"name": "Eye"}],
               "behaviours": [{"type": "Probe", "target": "Eye"}, {"type": "Probe", "target": "Player"}]})";
    auto d = c.check();
    EXPECT_TRUE(d.contains("scenes/one.json: (unnamed): template: no template named 'Missing'"));
    EXPECT_TRUE(d.contains("scenes/one.json: T1: Probe: target: no object 'Elsewhere'"));
    EXPECT_TRUE(d.contains("templates/Spawned.json: Spawned: Probe: target: no object 'Player'"));
    EXPECT_FALSE(d.contains("templates/Thing.json")) << "checked in the scene, not alone";
    EXPECT_FALSE(d.contains("'Eye'"));
    EXPECT_EQ(d.size(), 3u);
}

// Two objects are called X, so the bare name in C cannot be resolved, while the path "B/X" in D
// picks one of them and passes.
TEST(Loader, AmbiguousNameAsksForAPath) {
    ContentDir c(
        R"([{"name": "A", "children": [{"name": "X"}]}, {"name": "B", "children": [{"name": "X"}]},
                    {"name": "C", "behaviours": [{"type": "Probe", "target": "X"}]},
                    {"name": "D", "behaviours": [{"type": "Probe", "target": "B/X"}]}])");
    auto d = c.check();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(d.contains("C: Probe: target: 'X' names 2 objects"));
}

TEST(Loader, InstanceOverridesKeepTheTemplatesTree) {
    testing_support::TestWorld w(probe::registerProbe);
    w.addTemplate(
        "Thing",
        R"({"name": "Thing", "tag": "Enemy", "position": [1, 1], "children": [{"name": "Eye"}],
                              "behaviours": [{"type": "Probe", "label": "base"}]})");
    // Keys on the instance replace the template's own, and "set" reaches into a behaviour by its
    // type name to change single fields. Tag and children are not mentioned here, so they come
    // from the template.
    w.addScene(
        R"([{"template": "Thing", "name": "Mine", "position": [5, 0], "set": {"Probe": {"label": "mine"}}}])");
    w.start();
    hp::GameObject& o = w.object("Mine");
    EXPECT_EQ(o.tag(), "Enemy");
    EXPECT_EQ(o.position().x, 5);
    EXPECT_NE(o.child("Eye"), nullptr);
    EXPECT_EQ(o.getBehaviour<probe::Probe>()->label, "mine");
}

TEST(Loader, ButtonCallsRunWithTheirArgumentAndSetActive) {
    testing_support::TestWorld w(probe::registerProbe);
    w.addScene(R"([
      {"name": "Target", "behaviours": [{"type": "Probe"}]},
      {"name": "Panel"},
      {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "Go", "ui": {"type": "button", "rect": [0, 0, 100, 100], "keys": ["Space"],
          "onClick": [{"target": "Target", "call": "Probe.Call", "arg": 7},
                      {"target": "Target", "call": "Message"},
                      {"target": "Panel", "call": "SetActive", "arg": false}]}}]}
    ])");
    w.start();
    auto& p = w.behaviour<probe::Probe>("Target");
    w.engine().input().keyDown("Space");
    EXPECT_EQ(p.calls, 0) << "a click is a press and a release";
    w.engine().input().keyUp("Space");
    // Two calls from one click, by Probe.Call and Message; the third entry acts on Panel and does
    // not count.
    EXPECT_EQ(p.calls, 2);
    EXPECT_EQ(p.lastArg, 7);
    EXPECT_FALSE(w.object("Panel").activeSelf());

    // Fingers: two at once; sliding off releases without a click.
    w.engine().input().pointerDown(1, {50, 50});
    // The button ends at x = 100, so at 500 the finger has left it and lifting there is no click.
    w.engine().input().pointerMove(1, {500, 50});
    w.engine().input().pointerUp(1, {500, 50});
    EXPECT_EQ(p.calls, 2);
    w.engine().input().pointerDown(2, {10, 10});
    // A finger that shifts a little but lifts inside the same button still clicks, which adds two
    // more calls.
    w.engine().input().pointerUp(2, {12, 12});
    EXPECT_EQ(p.calls, 4);
}

// A behaviour held switched off in the scene starts, and then runs, once a button switches
// it on; a wrong argument or a type the target lacks is a load error.
TEST(Loader, SetEnabledSwitchesANamedBehaviourOnAndOff) {
    testing_support::TestWorld w(probe::registerProbe);
    w.addScene(R"([
      {"name": "Target", "behaviours": [{"type": "Probe", "enabled": false}]},
      {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "On", "ui": {"type": "button", "rect": [0, 0, 100, 100], "keys": ["A"],
          "onClick": [{"target": "Target", "call": "Probe.SetEnabled", "arg": true}]}},
        {"name": "Off", "ui": {"type": "button", "rect": [0, 200, 100, 100], "keys": ["B"],
          "onClick": [{"target": "Target", "call": "Probe.SetEnabled", "arg": false}]}}]}
    ])");
    // The journal is shared between tests, so entries from earlier ones must go before hooks are
    // counted.
    probe::journal.clear();
    w.start();
    w.engine().runFrames(3);
    auto& p = w.behaviour<probe::Probe>("Target");
    EXPECT_FALSE(p.enabled());
    // Counts in the journal as it stands at each call. The scene gives the probe no label, so its
    // entries begin with the default "p".
    const auto ran = [&](const std::string& hook) {
        return std::count(probe::journal.begin(), probe::journal.end(), "p." + hook);
    };
    EXPECT_EQ(ran("start"), 0);
    EXPECT_EQ(ran("update"), 0);
    w.engine().input().keyDown("A");
    w.engine().input().keyUp("A");
    w.engine().runFrames(2);
    EXPECT_TRUE(p.enabled());
    EXPECT_EQ(ran("start"), 1);
    // Start and the first update fall in the same frame, so two frames give one start and two
    // updates.
    EXPECT_EQ(ran("update"), 2);
    w.engine().input().keyDown("B");
    w.engine().input().keyUp("B");
    w.engine().runFrames(2);
    EXPECT_FALSE(p.enabled());
    // Still 2: the two frames after switching off add no update.
    EXPECT_EQ(ran("update"), 2);

    // The same call with wrong data, read from disk this time: the number 1 is not accepted as
    // true, and Other has no Probe to switch.
    ContentDir c(R"([
      {"name": "Target", "behaviours": [{"type": "Probe"}]},
      {"name": "Other"},
      {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "B", "ui": {"type": "button", "onClick": [
          {"target": "Target", "call": "Probe.SetEnabled", "arg": 1},
          {"target": "Other", "call": "Probe.SetEnabled", "arg": true}]}}]}
    ])");
    auto d = c.check();
    EXPECT_TRUE(d.contains(
        "scenes/one.json: Canvas/B: ui.onClick[0]: arg: Probe.SetEnabled needs true or false"));
    EXPECT_TRUE(d.contains(
        "scenes/one.json: Canvas/B: ui.onClick[1]: object 'Other' has no behaviour Probe"));
}

} // namespace

// A game run parses a scene when it is first asked for and a template when first used: a
// broken later scene does not stop the start; it is said once, with its file and where,
// and not opened. Read whole, the same folder reports the same problems.
TEST(Loader, AGameRunParsesEachFileOnFirstUseAndLeavesABrokenOneUnused) {
    // Written by hand because ContentDir holds a single scene. Scene 0 is valid but one of its
    // probes names the broken template, scene 1 has an unknown key, and scene 2 lays the broken
    // template in directly.
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::filesystem::create_directories(dir.path() / "templates");
    std::ofstream(dir.path() / "game.json")
        << R"({"scenes": ["scenes/good.json", "scenes/bad.json", "scenes/uses.json"]})";
    std::ofstream(dir.path() / "scenes/good.json")
        << R"([{"name": "A", "behaviours": [{"type": "Probe", "spawnTemplate": "Cracked"}]},
              {"name": "B", "behaviours": [{"type": "Probe", "spawnTemplate": "Fine"}]}])";
    std::ofstream(dir.path() / "scenes/bad.json") << R"([{"name": "X", "colour": 1}])";
    std::ofstream(dir.path() / "scenes/uses.json") << R"([{"template": "Cracked"}])";
    std::ofstream(dir.path() / "templates/Fine.json") << R"({"name": "Fine"})";
    std::ofstream(dir.path() / "templates/Cracked.json") << R"({"name": "Cracked", "tag": 5})";
    hp::Registry registry;
    probe::registerProbe(registry);

    // Set up before loading, because problems met on first use go to the log; d only covers the
    // load call itself.
    testing_support::LogCapture log;
    hp::Diagnostics d;
    auto content = hp::Content::load(dir.path(), registry, d, hp::Content::Parse::OnFirstUse);
    EXPECT_TRUE(d.empty());
    EXPECT_TRUE(content->templates().empty()) << "nothing parsed before it is used";
    // The file name is known from game.json without the scene being parsed.
    EXPECT_EQ(content->sceneFile(1), "scenes/bad.json");
    {
        hp::Engine engine(*content, registry);
        engine.openScene(0);
        // Asking twice gives the same scene, so it is parsed once and kept.
        EXPECT_EQ(content->scene(0), content->scene(0));
        // A still exists with its probe: a broken template that is only named for spawning leaves
        // the reference null and does not stop the scene from opening.
        EXPECT_TRUE(engine.scene()->find("A")->getBehaviour<probe::Probe>()->spawnTemplate.target ==
                    nullptr)
            << "a broken template is not used";
        EXPECT_NE(engine.scene()->find("B")->getBehaviour<probe::Probe>()->spawnTemplate.target,
                  nullptr);
        // Each broken scene is asked for three times, yet the counts below expect a single "not
        // opened" line for each.
        for (int i = 0; i < 3; ++i) {
            engine.loadScene(1);
            engine.loadScene(2);
            engine.frame(0.02f);
        }
        EXPECT_EQ(engine.sceneIndex(), 0) << "the game stays where it is";
        engine.shutdown();
    }
    EXPECT_EQ(content->scene(1), nullptr);
    EXPECT_EQ(content->scene(2), nullptr) << "a scene using a broken template is broken too";
    EXPECT_EQ(log.count("templates/Cracked.json: Cracked: tag: expected a string"), 2)
        << "once where first used, once for the scene that needs it";
    EXPECT_EQ(log.count("scenes/bad.json: X: unknown key 'colour'"), 1);
    EXPECT_EQ(log.count("scene 1 not opened"), 1);
    EXPECT_EQ(log.count("scene 2 not opened"), 1);
    // The engine is gone by now, so the registry's class state can be reset before the second load
    // uses the same registry.
    registry.resetClassState();

    // Without the OnFirstUse argument every listed scene and every template is parsed during the
    // load, so the problems arrive in the diagnostics at once.
    hp::Diagnostics all;
    auto whole = hp::Content::load(dir.path(), registry, all);
    EXPECT_TRUE(all.contains("scenes/bad.json: X: unknown key 'colour'"));
    EXPECT_TRUE(all.contains("templates/Cracked.json: Cracked: tag: expected a string"));
    // Both templates are held, the broken one included.
    EXPECT_EQ(whole->templates().size(), 2u);
}
