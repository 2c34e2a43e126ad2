// Content that names scenes which do not exist, climbs out of its folder, or loops.
#include "TestWorld.h"

#include "game/Registration.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Registry.h"

#include <gtest/gtest.h>

#include <fstream>

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A content folder on disk that a test fills with write() and then reads back, through load() for
// the loader's problems alone or through check() when a value is only read once objects are built.
struct Folder {
    TempDir dir;
    Folder() {
        for (const char* sub : {"scenes", "templates", "art", "sounds"})
            fs::create_directories(dir.path() / sub);
    }
    void write(const std::string& rel, const std::string& text) {
        // An ofstream does not create folders, so the parent comes first; for "game.json" that is
        // the content folder itself, which already exists and is left as it is. The stream is a
        // temporary, so the file is flushed and closed when the statement ends, before any load.
        fs::create_directories((dir.path() / rel).parent_path());
        std::ofstream(dir.path() / rel) << text;
    }
    std::vector<hp::Diagnostic> load() {
        hp::Registry registry;
        game::registerAll(registry);
        hp::Diagnostics d;
        hp::Content::load(dir.path(), registry, d);
        return d.items();
    }
    // As --check does: the loader, then every scene built and its fields read.
    std::vector<hp::Diagnostic> check() {
        hp::Registry registry;
        game::registerAll(registry);
        hp::Diagnostics d;
        auto content = hp::Content::load(dir.path(), registry, d);
        // Scenes are built only when the loader found nothing, so a list returned from here holds
        // problems of one stage, never a mix of both.
        if (d.empty()) {
            hp::Engine engine(*content, registry);
            engine.checkAll(d);
        }
        // Runs after the block above has destroyed the engine, so no live object still uses the
        // class state being reset, and the next check() in a loop starts afresh.
        registry.resetClassState();
        return d.items();
    }
};

// Joins each problem into one "file | where | message" line, so a test can search for a fragment
// that spans the separators and print the whole list when it fails.
std::string all(const std::vector<hp::Diagnostic>& items) {
    std::string s;
    for (auto& i : items)
        s += i.file + " | " + i.where + " | " + i.message + "\n";
    return s;
}

// Two scenes are listed, so the valid numbers are 0 and 1. Good asks for 1 and passes, Far asks
// for 999, and Next asks for 2, the first number past the end. The third problem has no argument
// behind it: Loading falls back to scene 6, which this short list lacks.
TEST(ContentSafety, EveryArgumentThatOpensASceneMustNameOneThatGameJsonLists) {
    Folder f;
    f.write("game.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
    f.write("scenes/a.json", R"([
      {"name": "Canvas", "ui": {"type": "canvas"}, "behaviours": [{"type": "LoadLevel"}, {"type": "PauseMenu"}],
       "children": [
        {"name": "Good", "ui": {"type": "button", "onClick": [{"target": "Canvas", "call": "LoadLevel.LevelEnter", "arg": 1}]}},
        {"name": "Far", "ui": {"type": "button", "onClick": [{"target": "Canvas", "call": "LoadLevel.LevelEnter", "arg": 999}]}},
        {"name": "Next", "ui": {"type": "button", "onPress": [{"target": "Canvas", "call": "PauseMenu.GoToNextLevel", "arg": 2}]}}
       ]}])");
    f.write("scenes/b.json", R"([{"name": "Loader", "behaviours": [{"type": "Loading"}]}])");
    const auto items = f.load();
    const std::string text = all(items);
    // The exact count is what shows that Good was accepted; the searches below only prove that the
    // other three were reported.
    ASSERT_EQ(items.size(), 3u) << text;
    EXPECT_NE(text.find("scenes/a.json | Canvas/Far: ui.onClick[0]: arg | LoadLevel.LevelEnter "
                        "opens scene 999"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Canvas/Next: ui.onPress[0]: arg | PauseMenu.GoToNextLevel opens scene 2"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("scenes/b.json | Loader: Loading | opens scene 6 when no level is chosen"),
              std::string::npos)
        << text;
}

// "scenes/../../outside.json" goes down one folder and up two, so it ends above the content folder
// although it begins inside it. "/etc/passwd" is absolute. Two problems for three entries means
// that scenes/ok.json was accepted.
TEST(ContentSafety, SceneFilesMayNotLeaveTheContentFolder) {
    Folder f;
    f.write("outside.json", "[]");
    f.write("game.json",
            R"({"scenes": ["scenes/../../outside.json", "/etc/passwd", "scenes/ok.json"]})");
    f.write("scenes/ok.json", "[]");
    const auto items = f.load();
    ASSERT_EQ(items.size(), 2u) << all(items);
    for (auto& i : items) {
        EXPECT_EQ(i.file, "game.json");
        EXPECT_NE(i.message.find("must be a path inside the content folder"), std::string::npos);
    }
}

// Covers a loop through two templates and a template that holds itself. The scene enters the first
// loop at A, which is why the chain reads A, B, A.
TEST(ContentSafety, TemplatesThatUseEachOtherAreReportedAsACycleNamingTheChain) {
    Folder f;
    f.write("game.json", R"({"scenes": ["scenes/s.json"]})");
    f.write("scenes/s.json", R"([{"template": "A"}, {"template": "Self"}])");
    f.write("templates/A.json", R"({"name": "A", "children": [{"template": "B"}]})");
    f.write("templates/B.json", R"({"name": "B", "children": [{"template": "A"}]})");
    f.write("templates/Self.json", R"({"name": "S", "children": [{"template": "Self"}]})");
    const std::string text = all(f.load());
    EXPECT_NE(text.find("cycle: A uses B uses A"), std::string::npos) << text;
    EXPECT_NE(text.find("cycle: Self uses Self"), std::string::npos) << text;
    // A template met again while it is being expanded must not be mistaken for one that does not
    // exist.
    EXPECT_EQ(text.find("no template named"), std::string::npos) << text;
}

} // namespace

namespace {

TEST(ContentSafety, AnUnknownSceneAskedForEveryFrameIsSaidOnce) {
    testing_support::TestWorld w;
    w.addScene(R"([{"name": "A"}])");
    w.start();
    // Created after start(), so lines logged while the world starts are not counted.
    testing_support::LogCapture log;
    for (int i = 0; i < 100; ++i) {
        w.engine().loadScene(999);
        w.frames(1);
    }
    EXPECT_EQ(log.lines().size(), 1u);
    // The refused request leaves the running scene in place.
    EXPECT_EQ(w.engine().sceneIndex(), 0);
}

} // namespace

namespace {

// Numbers no designer could mean are refused by the loader, naming the key.
TEST(ContentSafety, NumbersOutsideTheirRangeAreRefusedByName) {
    // Each object has one value out of range and is otherwise valid. The key is looked for in the
    // problem's where, not in its message.
    struct Case {
        const char* object;
        const char* key;
    } cases[] = {
        {R"({"name": "A", "sprite": {"image": "x", "size": [-1, 2]}})", "sprite: size"},
        {R"({"name": "A", "camera": {"halfHeight": 0}})", "camera: halfHeight"},
        {R"({"name": "A", "particles": {"count": -5}})", "particles: count"},
        {R"({"name": "A", "ui": {"type": "text", "text": "hi", "fontSize": 1e9}})", "ui: fontSize"},
        {R"({"name": "A", "ui": {"type": "panel", "rect": [0, 0, -10, 20]}})", "ui: rect"},
        {R"({"name": "A", "collider": {"size": [1e7, 1]}})", "collider: size"},
        {R"({"name": "A", "audio": {"volume": 2}})", "audio"},
        {R"({"name": "A", "body": {"type": "dynamic", "mass": 0}})", "body: mass"},
        {R"({"name": "A", "behaviours": [{"type": "Snake_Movement_AI", "SpeedOfMovement": 1e9}]})",
         "SpeedOfMovement"},
        {R"({"name": "A", "behaviours": [{"type": "PlayerMovement", "speed": -3}]})", "speed"},
    };
    for (const Case& c : cases) {
        Folder f;
        // Gives the sprite case a real picture "x"; without it a missing picture would be reported
        // as well and the count of one would fail.
        f.write("art/x.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
        f.write("game.json", R"({"scenes": ["scenes/s.json"]})");
        f.write("scenes/s.json", std::string("[") + c.object + "]");
        // check() and not load(), because behaviour fields such as speed are read when the scene
        // is built.
        const auto items = f.check();
        ASSERT_EQ(items.size(), 1u) << c.object << "\n" << all(items);
        EXPECT_NE(items[0].where.find(c.key), std::string::npos) << all(items);
    }
}

} // namespace
