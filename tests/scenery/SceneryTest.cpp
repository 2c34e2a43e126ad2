/*
 * Plays small JSON scenes in a TestWorld and checks what the scenery behaviours do to the objects
 * that reach them or carry them. Most tests add a scene, start the world, step frames and then
 * read positions, sprites or whether an object still exists. An object meant to enter a looper
 * waits above it for one frame and is then set inside, so that it enters during play. Scenes that
 * ought to be refused go through check, which writes them to disk and returns the engine's
 * complaints.
 */
#include "TestWorld.h"

#include "game/Registration.h"
#include "platform/content/Diagnostics.h"
#include "player/PlayerMovement.h"
#include "scenery/BackgroundScroller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using testing_support::TestWorld;

namespace {

// A looper region around x = -10 and one object entering it from far above.
std::string looperScene(const std::string& piece, const std::string& looperFields = "") {
    // The extra fields follow the behaviour's type inside the same braces, so they must be empty
    // or begin with a comma.
    return R"([{"name": "Looper", "position": [-10, 0, 0], "collider": {"size": [1, 4], "trigger": true},
                "behaviours": [{"type": "BGLooper")" +
           looperFields + R"(}]},
               )" +
           piece + "]";
}

// The piece starts at y 30, while the looper's trigger reaches only from -2 to 2. With sprite
// false the width goes unused.
std::string piece(const char* tag, float width, bool sprite = true) {
    std::string p =
        R"({"name": "Piece", "tag": ")" + std::string(tag) + R"(", "position": [-10, 30, 4])";
    if (sprite) p += R"(, "sprite": {"size": [)" + std::to_string(width) + ", 1]}";
    p += R"(, "collider": {"size": [0.5, 0.5]})";
    return p + "}";
}

// Runs one frame with the piece outside, sets it on the trigger and gives the looper three frames
// to act. The piece is looked up again because the looper may have removed it, which would leave
// the first pointer stale; null means it is gone.
hp::GameObject* enterLooper(TestWorld& w) {
    w.frames(1);
    hp::GameObject* p = w.scene().find("Piece");
    if (p) p->setPosition(hp::Vec3{-10, 0, 4});
    w.frames(3);
    return w.scene().find("Piece");
}

// The problems `--check` finds in a game of one scene, "scenes/level.json", and these files.
hp::Diagnostics check(const std::map<std::string, std::string>& files) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::filesystem::create_directories(dir.path() / "templates");
    std::ofstream(dir.path() / "game.json") << R"({"scenes": ["scenes/level.json"]})";
    for (const auto& [file, text] : files)
        std::ofstream(dir.path() / file) << text;
    hp::Registry registry;
    game::registerAll(registry);
    hp::Diagnostics d;
    auto content = hp::Content::load(dir.path(), registry, d);
    // Loading must succeed without a complaint, so whatever is returned was found by checkAll.
    // gtest's ASSERT macros cannot be used in a function that returns a value, so the null case
    // has its own return.
    EXPECT_TRUE(content && d.empty());
    if (!content) return d;
    hp::Engine engine(*content, registry);
    engine.checkAll(d);
    return d;
}

} // namespace

TEST(BGLooper, MovesEachKindOfPieceAheadByItsRow) {
    struct Case {
        const char* tag;
        float width;
        const char* fields;
        float landsAt;
    };
    // A piece moves by count times width, and Ground, Background and Bush by 3 % of one width
    // less: Ground goes 3 * 4 - 0.12 = 11.88, from -10 to 1.88, and Tree 5 * 2 = 10, to 0. The
    // cases with no fields show the default counts: 5 for Tree, 4 for Water, 3 for Background and
    // Bush.
    const Case cases[] = {
        {"Ground", 4, R"(, "noOfGround": 3)", 1.88f}, // 3 % of a width short
        {"Tree", 2, R"(, "noOfTree": 5)", 0.0f},
        {"Water", 4, R"(, "noOfWater": 4)", 6.0f},
        {"Background", 10, "", -10 + 30 - 0.3f}, // default count 3
        {"Bush", 1, "", -10 + 3 - 0.03f},
        {"Tree", 2, "", 0.0f},
        {"Water", 4, "", 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + c.fields);
        TestWorld w;
        w.addScene(looperScene(piece(c.tag, c.width), c.fields));
        w.start();
        hp::GameObject* p = enterLooper(w);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->position().x, c.landsAt, 1e-4);
        EXPECT_EQ(p->position().y, 0);
        EXPECT_EQ(p->position().z, 4);
    }
}

TEST(BGLooper, RemovesCreaturesObstaclesAndPickupsOnly) {
    struct Case {
        const char* tag;
        bool removed;
    };
    // Health stays here, although the Destroyer below removes it.
    for (const Case& c :
         {Case{"Enemy", true}, Case{"Obstacle", true}, Case{"Pickup", true}, Case{"Coin", false},
          Case{"Health", false}, Case{"Player", false}, Case{"WoodPlatform", false}}) {
        SCOPED_TRACE(c.tag);
        TestWorld w;
        w.addScene(looperScene(piece(c.tag, 1)));
        w.start();
        hp::GameObject* p = enterLooper(w);
        EXPECT_EQ(p == nullptr, c.removed);
        if (p) {
            EXPECT_EQ(p->position().x, -10) << "and not moved either";
        }
    }
}

// The distance comes from the sprite's width. A Ground piece without a sprite stays put; the width
// of its collider is not taken instead.
TEST(BGLooper, LeavesAPieceWithoutASpriteWhereItIs) {
    TestWorld w;
    w.addScene(looperScene(piece("Ground", 4, false)));
    w.start();
    hp::GameObject* p = enterLooper(w);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->position().x, -10);
}

namespace {

// A looper with its rows, and the pieces of three kinds of row.
std::string rowScene(const std::string& rows) {
    // The rows text is a field's JSON value, so it must be a whole array. The trigger covers x
    // -22.5 to -21.5 and a 10 wide tile at -16 begins at -21, so a fresh row does not touch it.
    return R"([{"name": "Looper", "position": [-22, 0, 0], "collider": {"size": [1, 24], "trigger": true},
                "behaviours": [{"type": "BGLooper", "noOfGround": 4, "noOfTree": 5, "rows": )" +
           rows + "}]}]";
}

void addRowPieces(TestWorld& w) {
    w.addTemplate("Tile",
                  R"({"name": "Tile", "tag": "Ground", "sprite": {"image": "a", "size": [10, 3]},
                               "collider": {"size": [10, 3], "trigger": true}})");
    w.addTemplate("Oak", R"({"name": "Oak", "tag": "Tree", "sprite": {"size": [8, 6]},
                              "collider": {"size": [8, 6], "trigger": true}})");
    w.addTemplate("Coin", R"({"name": "Coin", "tag": "Coin", "sprite": {}, "collider": {}})");
}

} // namespace

// The spacings the shipped levels were once laid out at by hand.
TEST(BGLooper, LaysEachRowOutAtTheSpacingItKeepsForEver) {
    TestWorld w;
    addRowPieces(w);
    w.addScene(rowScene(R"([{"piece": "Tile", "at": [-16, -4.5], "picture": "b"},
                            {"piece": "Oak", "at": [-17, 0], "size": [4, 6], "picture": ["p", "q"]}])"));
    w.start();
    // Four tiles of 10 less 3 % of one width make 39.7, and a quarter of that, 9.925, is the step
    // from each tile to the next.
    const float tiles[] = {-16, -6.075f, 3.85f, 13.775f};
    for (int k = 0; k < 4; ++k) {
        hp::GameObject& t = w.object("Tile" + std::to_string(k + 1));
        EXPECT_EQ(t.position(), (hp::Vec3{tiles[k], -4.5f, 0})) << k;
        EXPECT_EQ(t.sprite()->image, "b");
        EXPECT_EQ(t.sprite()->size, (hp::Vec2{10, 3})) << "the piece keeps its own size";
    }
    EXPECT_EQ(w.tryObject("Tile5"), nullptr) << "four in a ground row";
    // Trees go exactly a width apart, here the width the row gives them.
    // and their pictures in turn.
    for (int k = 0; k < 5; ++k) {
        hp::GameObject& oak = w.object("Oak" + std::to_string(k + 1));
        EXPECT_FLOAT_EQ(oak.position().x, -17 + 4.0f * k);
        EXPECT_EQ(oak.sprite()->image, k % 2 ? "q" : "p");
    }
    EXPECT_EQ(w.tryObject("Oak6"), nullptr);

    // The first tile moved on lands one spacing past the last: the seams never change.
    hp::GameObject& first = w.object("Tile1");
    // Only this tile is carried to the looper, 6 units left of its start. Had the whole row come
    // along, the last tile would stand at 7.775, and 7.775 + 9.925 is the same 17.7 as -22 + 39.7.
    first.setPosition(hp::Vec3{-22, -4.5f, 0});
    w.frames(3);
    EXPECT_NEAR(first.position().x, -22 + 39.7f, 1e-4);
}

TEST(BGLooper, ARowBadlyGivenIsALoadErrorAtItsEntry) {
    // Four entries, each wrong in its own way: a tag that is refused, a missing "at", an unknown
    // key and an unknown template. The files themselves load, so the complaints come from the
    // check.
    const hp::Diagnostics d = check(
        {{"templates/Coin.json",
          R"({"name": "Coin", "tag": "Coin", "sprite": {}, "collider": {}})"},
         {"templates/Tile.json",
          R"({"name": "Tile", "tag": "Ground", "sprite": {}, "collider": {}})"},
         {"scenes/level.json", rowScene(R"([{"piece": "Coin", "at": [0, 0]}, {"piece": "Tile"},
                        {"piece": "Tile", "at": [0, 0], "speed": 2}, {"piece": "Nowhere", "at": [0, 0]}])")}});
    std::string all;
    for (const auto& item : d.items()) {
        EXPECT_EQ(item.file, "scenes/level.json");
        all += item.text() + "\n";
    }
    for (const char* says : {"rows[0]: the piece 'Coin' is tagged 'Coin'",
                             "expected {\"piece\": template, \"at\": [x, y]",
                             "a row has no key 'speed'", "no template named 'Nowhere'"})
        EXPECT_NE(all.find(says), std::string::npos) << says << " in\n" << all;
}

// The platform takes over the whole position of the object named in groundPoint, height and depth
// included. The Ground case enters in the same way and must stay, so the tag decides.
TEST(Level3GroundLooper, SendsWoodenPlatformsBackToItsPoint) {
    for (const char* tag : {"WoodPlatform", "Ground"}) {
        SCOPED_TRACE(tag);
        TestWorld w;
        w.addScene(std::string(R"([
          {"name": "Back", "position": [20, 1, 3]},
          {"name": "End", "position": [-10, 0, 0], "collider": {"size": [1, 4], "trigger": true},
           "behaviours": [{"type": "Level3GroundLooper", "groundPoint": "Back"}]},
          {"name": "Plank", "tag": ")") +
                   tag + R"(", "position": [-10, 30, 0], "collider": {}}])");
        w.start();
        w.frames(1);
        w.object("Plank").setPosition(hp::Vec3{-10, 0, 0});
        w.frames(3);
        const bool sent = std::string(tag) == "WoodPlatform";
        EXPECT_EQ(w.object("Plank").position(),
                  sent ? (hp::Vec3{20, 1, 3}) : (hp::Vec3{-10, 0, 0}));
    }
}

// groundPoint is left out, so there is nowhere to send the platform and it must stay where it
// entered.
TEST(Level3GroundLooper, WithoutAPointLeavesThePlatform) {
    TestWorld w;
    w.addScene(R"([
      {"name": "End", "collider": {"trigger": true}, "behaviours": [{"type": "Level3GroundLooper"}]},
      {"name": "Plank", "tag": "WoodPlatform", "position": [0, 30, 0], "collider": {}}])");
    w.start();
    w.frames(1);
    w.object("Plank").setPosition(hp::Vec3{0, 0, 0});
    w.frames(3);
    EXPECT_EQ(w.object("Plank").position(), (hp::Vec3{0, 0, 0}));
}

TEST(BackgroundScroller, GainsOnePhysicsStepPerFrameWhileThePlayerWalksPausedOrNot) {
    TestWorld w;
    w.addScene(R"([{"name": "Player", "tag": "Player", "behaviours": [{"type": "PlayerMovement"}]},
                   {"name": "Far", "sprite": {"size": [20, 10]},
                    "behaviours": [{"type": "BackgroundScroller", "speed": 0.1}]}])");
    w.start();
    auto& movement = w.behaviour<game::PlayerMovement>("Player");
    hp::Sprite& far = *w.object("Far").sprite();
    w.frames(10);
    EXPECT_EQ(far.textureOffset.x, 0) << "the player stands";

    movement.ForwardPressed();
    w.frames(10);
    EXPECT_NEAR(far.textureOffset.x, 10 * 0.002f, 1e-6);
    EXPECT_EQ(far.textureOffset.y, 0);
    // The fixed step is no frame time: a pause does not stop it, and the frame rate sets its pace.
    w.engine().setTimeScale(0);
    w.frames(10);
    EXPECT_NEAR(far.textureOffset.x, 20 * 0.002f, 1e-6);
    w.engine().setTimeScale(1);
    // Measured by frame time, these ten frames would add 10 / 30 * 0.1 = 0.033 instead of 0.02.
    w.frames(10, 1.0f / 30);
    EXPECT_NEAR(far.textureOffset.x, 30 * 0.002f, 1e-6);
    // The timer counts the 30 walking frames and not the 10 standing ones: 0.6 s, which times the
    // speed gives the offset of 0.06.
    EXPECT_NEAR(w.behaviour<game::BackgroundScroller>("Far").UserTimer, 30 * 0.02f, 1e-5);
}

TEST(BackgroundScroller, WithoutAWalkingPlayerItDoesNotScroll) {
    TestWorld w;
    w.addScene(R"([{"name": "Girl", "tag": "Player", "behaviours": [{"type": "PlayerMovement"}]},
                   {"name": "Far", "sprite": {"size": [20, 10]},
                    "behaviours": [{"type": "BackgroundScroller", "speed": 0.1}]}])");
    w.start();
    w.frames(1);
    // Found by its tag only, so not the player.
    w.behaviour<game::PlayerMovement>("Girl").ForwardPressed();
    w.seconds(1);
    EXPECT_EQ(w.object("Far").sprite()->textureOffset.x, 0);
}

// The scene loads without a complaint; the missing sprite is found by checkAll, which puts the
// object's and the behaviour's names in front.
TEST(BackgroundScroller, OnAnObjectWithoutASpriteIsALoadError) {
    const hp::Diagnostics d = check(
        {{"scenes/level.json",
          R"([{"name": "Far", "behaviours": [{"type": "BackgroundScroller", "speed": 0.1}]}])"}});
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d.items()[0].file, "scenes/level.json");
    EXPECT_NE(d.items()[0].text().find("Far: BackgroundScroller: the object has no sprite"),
              std::string::npos)
        << d.items()[0].text();
}

TEST(Destroyer, RemovesCreaturesObstaclesPickupsAndHeartsOnly) {
    struct Case {
        const char* tag;
        bool removed;
    };
    for (const Case& c :
         {Case{"Enemy", true}, Case{"Obstacle", true}, Case{"Pickup", true}, Case{"Health", true},
          Case{"Player", false}, Case{"Coin", false}, Case{"Ground", false}}) {
        SCOPED_TRACE(c.tag);
        TestWorld w;
        // The thing moves by its own HeartMover from x 0 through the sink, which covers -10.5 to
        // -9.5. A survivor must be beyond -11 after three seconds, so it cannot have survived by
        // stopping short.
        w.addScene(std::string(R"([
          {"name": "Sink", "position": [-10, 0, 0], "collider": {"size": [1, 4], "trigger": true},
           "behaviours": [{"type": "Destroyer"}]},
          {"name": "Thing", "tag": ")") +
                   c.tag + R"(", "position": [0, 0, 0], "collider": {},
           "behaviours": [{"type": "HeartMover", "SpeedOfMovement": 5}]}])");
        w.start();
        w.seconds(3);
        hp::GameObject* thing = w.scene().find("Thing");
        EXPECT_EQ(thing == nullptr, c.removed);
        if (thing) {
            EXPECT_LT(thing->position().x, -11) << "went straight through";
        }
    }
}

// The five paused seconds must not count. After them the life of two seconds is bracketed: still
// there after 1.9, gone after 1.9 + 0.15 = 2.05, which leaves room for whole frames on both sides.
TEST(AutoDestruct, SpawnedWhilePausedLivesTwoSecondsOfRunningTime) {
    TestWorld w;
    w.addTemplate("Puff", R"({"name": "Puff", "behaviours": [{"type": "AutoDestruct"}]})");
    w.addScene("[]");
    w.start();
    w.frames(1);
    w.engine().setTimeScale(0);
    w.spawn("Puff", {0, 0});
    w.seconds(5);
    EXPECT_NE(w.scene().find("Puff"), nullptr);
    w.engine().setTimeScale(1);
    w.seconds(1.9);
    EXPECT_NE(w.scene().find("Puff"), nullptr);
    w.seconds(0.15);
    EXPECT_EQ(w.scene().find("Puff"), nullptr);
}

// Two seconds of play must leave the position and the active state as they were. The registry
// entry has no fields either, so a scene has nothing to set on this behaviour.
TEST(Nothing, ChangesNothing) {
    TestWorld w;
    w.addScene(
        R"([{"name": "A", "position": [1, 2, 3], "collider": {}, "behaviours": [{"type": "Nothing"}]}])");
    w.start();
    w.seconds(2);
    EXPECT_EQ(w.object("A").position(), (hp::Vec3{1, 2, 3}));
    EXPECT_TRUE(w.object("A").activeSelf());
    EXPECT_TRUE(w.registry().find("Nothing")->fields.empty());
}
