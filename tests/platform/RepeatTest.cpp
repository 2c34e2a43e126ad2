// Objects and lists laid out once per entry of a list the game names, its length taken
// from game.json's scene list.

#include "TestWorld.h"

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Holds a list of objects, as the level select's behaviours do.
class Lister final : public hp::Behaviour {
  public:
    // The loader fills this from the scene's "items" entry, whose paths become references to the
    // laid-out objects.
    std::vector<hp::ObjectRef> items;
    static void describe(hp::ClassBuilder<Lister>& c) { c.field("items", &Lister::items); }
};

// One entry per scene after the first: {n} shown from 1, {scene} its index.
void registerRows(hp::Registry& r) {
    r.add<Lister>("Lister");
    // The callback gets the length of the game's scene list and gives one entry less, since the
    // loop starts at 1: four scenes give entries 1, 2 and 3, and a single scene gives none.
    r.addSeries("rows", [](int sceneCount) {
        std::vector<hp::Registry::SeriesEntry> rows;
        for (int i = 1; i < sceneCount; ++i)
            rows.push_back({{"n", std::to_string(i)}, {"scene", i}});
        return rows;
    });
}

struct Folder {
    testing_support::TempDir dir;
    hp::Registry registry;
    hp::Diagnostics d;
    std::unique_ptr<hp::Content> content;

    // canvasChildren is pasted as it stands between the brackets of the Canvas's children, so it
    // has to be JSON objects parted by commas. The scene count sets the length of 'rows', which is
    // one less.
    Folder(const std::string& canvasChildren, int scenes,
           hp::Content::Parse parse = hp::Content::Parse::Everything) {
        fs::create_directories(dir.path() / "scenes");
        std::string list;
        for (int i = 0; i < scenes; ++i) {
            list += std::string(i ? ", " : "") + "\"scenes/s" + std::to_string(i) + ".json\"";
            // Scene 0 gets an empty list here too and is written again below, which replaces it.
            // Each stream is a temporary that closes at the end of its statement, so the text is
            // on disk before the load.
            std::ofstream(dir.path() / ("scenes/s" + std::to_string(i) + ".json")) << "[]";
        }
        std::ofstream(dir.path() / "game.json") << R"({"scenes": [)" + list + "]}";
        // The laying-out scene is the first, parsed before the rest are read.
        std::ofstream(dir.path() / "scenes/s0.json")
            << R"([{"name": "Canvas", "ui": {"type": "canvas", "rect": [0, 0, 400, 300]},
                    "behaviours": [{"type": "Lister", "items": {"repeat": "rows", "item": "Canvas/Tile{n}"}}],
                    "children": [)" +
                   canvasChildren + "]}]";
        registerRows(registry);
        content = hp::Content::load(dir.path(), registry, d, parse);
    }
    // With Parse::OnFirstUse, scene 0 may not be parsed until it is asked for here, so a test
    // calls this before it looks at the diagnostics.
    const hp::ObjectDesc& canvas() { return content->scene(0, d)->roots.at(0); }
    std::string problems() const {
        std::ostringstream s;
        d.print(s);
        return s.str();
    }
};

// The keys go with the entries in order, so {key} is C for entry 3. Two columns put entries 1 and
// 2 side by side, 100 apart, and entry 3 starts a row 80 lower. Used with two entries, the third
// key is left over, which is no error.
const std::string kTiles = R"(
    {"name": "Title"},
    {"repeat": "rows", "columns": 2, "spacing": [100, 80], "with": {"key": ["A", "B", "C"]},
     "objects": [
       {"name": "Tile{n}", "ui": {"type": "button", "rect": [10, 20, 50, 50], "text": "{n}", "keys": ["{key}"],
        "onClick": [{"target": "Canvas/Tile{n}", "call": "SetActive", "arg": false}]}},
       {"name": "Lock{n}", "ui": {"type": "text", "rect": [10, 20, 50, 50], "text": "Level {n}, key {key}"}}]},
    {"name": "Hint"})";

TEST(Repeat, LaysCopiesOutInPlaceOncePerEntryOfTheWholeSceneList) {
    for (auto parse : {hp::Content::Parse::Everything, hp::Content::Parse::OnFirstUse}) {
        Folder f(kTiles, 4, parse);
        const hp::ObjectDesc& canvas = f.canvas();
        ASSERT_TRUE(f.d.empty()) << f.problems();
        std::vector<std::string> names;
        for (const hp::ObjectDesc& c : canvas.children)
            names.push_back(c.name);
        // Each entry's objects together, where the repeat stood.
        EXPECT_EQ(names, (std::vector<std::string>{"Title", "Tile1", "Lock1", "Tile2", "Lock2",
                                                   "Tile3", "Lock3", "Hint"}));
        // With Title at 0, entry n's tile is child 2n - 1 and its lock child 2n, so 5 is Tile3.
        // Counted from 0 it is copy 2: column 2 % 2 = 0, row 2 / 2 = 1.
        const hp::UiElement& third = canvas.children[5].ui->element;
        EXPECT_EQ(third.text, "3");
        EXPECT_EQ(third.keys, std::vector<std::string>{"C"});
        EXPECT_FLOAT_EQ(third.rect.x, 10);      // column 0
        EXPECT_FLOAT_EQ(third.rect.y, 20 + 80); // row 1
        EXPECT_FLOAT_EQ(canvas.children[3].ui->element.rect.x, 10 + 100);
        EXPECT_EQ(canvas.children[6].ui->element.text, "Level 3, key C");
        EXPECT_EQ(canvas.children[3].ui->onClick.at(0).target, "Canvas/Tile2");
        // The behaviour's own repeat has already become a plain list of paths in the description,
        // with {n} filled in for each entry.
        EXPECT_EQ(canvas.behaviours.at(0).fields["items"],
                  hp::Json::parse(R"(["Canvas/Tile1", "Canvas/Tile2", "Canvas/Tile3"])"));
    }
}

// The laid-out objects are plain content: their references resolve and are checked.
TEST(Repeat, AFieldsListReachesTheLaidOutObjects) {
    Folder f(kTiles, 3);
    hp::Engine engine(*f.content, f.registry);
    engine.checkAll(f.d);
    ASSERT_TRUE(f.d.empty()) << f.problems();
    engine.openScene(0);
    const hp::GameObject* canvas = engine.scene()->find("Canvas");
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->getBehaviour<Lister>(), nullptr);
    const auto& items = canvas->getBehaviour<Lister>()->items;
    ASSERT_EQ(items.size(), 2u);
    // Compares addresses: the field must hold the very object in the scene, not one like it.
    EXPECT_EQ(items[1].get(), engine.scene()->findPath("Canvas/Tile2"));
}

TEST(Repeat, WhatCannotBeLaidOutIsALoadErrorThatSaysWhere) {
    struct Case {
        std::string children;
        int scenes;
        std::string expected;
    };
    const std::string tile =
        R"({"name": "Tile{n}", "ui": {"type": "button", "rect": [10, 20, 150, 100]}})";
    // Each case pairs the Canvas's children with a scene count, one more than the entries, and the
    // text the diagnostics must contain. In the overflowing case copy 5 is index 4, so column 0
    // and row 2: y is 20 + 2 * 110 = 240 and the lower edge 340.
    const Case cases[] = {
        {R"({"repeat": "levels", "objects": [{"name": "T"}]})", 2,
         "s0.json: Canvas: repeat: repeat: no list named 'levels' to repeat over (there are: "
         "rows)"},
        {R"({"repeat": "rows", "with": {"key": ["A", "B"]}, "objects": [)" + tile + "]}", 4,
         "Canvas: repeat: with.key: 2 values for the 3 entries of 'rows': entry 3 has no key left"},
        // Two columns fit in 400; the third row would end at 20 + 2 * 110 + 100 > 300.
        {R"({"repeat": "rows", "columns": 2, "spacing": [160, 110], "objects": [)" + tile + "]}", 6,
         "s0.json: Canvas/Tile5: ui.rect: copy 5 at [10, 240, 150, 100] runs off its parent, "
         "400x300"},
        {R"({"repeat": "rows", "objects": [{"name": "T{n}", "ui": {"type": "text", "text": "{lvl}"}}]})",
         3, "Canvas/T1: '{lvl}' is no value of this repeat (it has {n}, {scene})"},
        {R"({"repeat": "rows", "spacing": [10, 0], "objects": [{"name": "T{n}"}]})", 3,
         "Canvas/T1: ui.rect: a laid-out object gives its own [x, y, width, height]"},
        {R"({"repeat": "rows", "objects": [{"name": "T{n}"}], "colums": 2})", 3,
         "Canvas: repeat: unknown key 'colums'"},
    };
    for (const Case& c : cases) {
        Folder f(c.children, c.scenes);
        f.canvas();
        EXPECT_TRUE(f.d.contains(c.expected)) << c.children << "\n" << f.problems();
    }
    // A field's repeat says what it lacks.
    Folder f(R"({"name": "Tile1"})", 2);
    f.canvas();
    // The first load is over, so its folder can be reused with s1 replaced. The second load
    // reports into diagnostics of its own, so the message cannot come from the first.
    std::ofstream(f.dir.path() / "scenes/s1.json")
        << R"([{"name": "L", "behaviours": [{"type": "Lister", "items": {"repeat": "rows"}}]}])";
    hp::Diagnostics d;
    hp::Registry registry;
    registerRows(registry);
    hp::Content::load(f.dir.path(), registry, d);
    EXPECT_TRUE(d.contains("s1.json: L: Lister: items: item: missing")) << [&] {
        std::ostringstream s;
        d.print(s);
        return s.str();
    }();
}

} // namespace
