// The load-time check: a director missing a field its schedule or portal uses is
// reported, naming the field, as --check reports it.

#include "TestWorld.h"

#include "platform/content/Content.h"
#include "platform/content/Diagnostics.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Builds content in memory from one scene's JSON, runs the engine's check on it and returns the
// findings. Complaints from parsing and from checkAll land in the same list, so a test's count
// covers both. No frame is run.
hp::Diagnostics check(const std::string& sceneJson) {
    testing_support::TestWorld w; // for its registry of every behaviour
    hp::Diagnostics d;
    const std::string file = "scenes/level.json";
    auto thing = std::make_unique<hp::Template>();
    thing->name = "Thing";
    thing->file = "templates/Thing.json";
    thing->root.name = "Thing";
    // Resolves "Thing" and no other name. It reads `thing` by reference, so parsing must be
    // finished before the move into the content below, which leaves that pointer null.
    hp::Content::TemplateLookup lookup = [&](std::string_view n) -> const hp::Template* {
        return n == "Thing" ? thing.get() : nullptr;
    };
    static const hp::Content empty;
    hp::SceneDesc scene;
    scene.file = file;
    scene.name = "level";
    // JSON that can't be parsed leaves the scene without roots, and an object that can't be parsed
    // is left out of it.
    if (auto j = hp::Content::parseJson(sceneJson, file, d))
        for (auto& o : *j)
            if (auto desc = hp::Content::parseObject(o, w.registry(), empty, lookup, file, "", d))
                scene.roots.push_back(std::move(*desc));
    auto content = hp::Content::fromScenes({scene});
    content->addTemplate(std::move(thing));
    hp::Engine engine(*content, w.registry());
    engine.checkAll(d);
    return d;
}

// Ends in a comma: a caller puts "[" in front and at least one more object and "]" behind.
const char* kPoints =
    R"({"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "Bee"}, {"name": "Snake"},
  {"name": "Portal"}, {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
    {"name": "C", "ui": {"type": "text"}}, {"name": "M", "ui": {"type": "text"}}]},)";

TEST(DirectorCheck, ACompleteDirectorPasses) {
    const auto d = check(std::string("[") + kPoints + R"(
      {"name": "Director", "behaviours": [{"type": "GMLevel4", "coins": ["P0", "P1"],
        "snakePoint": "Snake", "beePoint": "Bee", "portalPoint": "Portal",
        "coinPrefab": "Thing", "mashroomPrefab": "Thing", "heartPrefab": "Thing", "snakePrefab": "Thing",
        "beePrefab": "Thing", "flyingCreaturePrefab": "Thing", "portalPrefab": "Thing",
        "coinText": "Canvas/C", "mashroomText": "Canvas/M"}]}])");
    // Each complaint becomes a failure of its own, so the output shows the texts and not just a
    // count.
    for (auto& item : d.items())
        ADD_FAILURE() << item.text();
}

TEST(DirectorCheck, EveryMissingFieldIsNamedOnce) {
    // Level 4 with one point where two are drawn from, and no bee point, creature or portal.
    const auto d = check(std::string("[") + kPoints + R"(
      {"name": "Director", "behaviours": [{"type": "GMLevel4", "coins": ["P0"],
        "snakePoint": "Snake", "coinPrefab": "Thing", "mashroomPrefab": "Thing", "heartPrefab": "Thing",
        "snakePrefab": "Thing", "beePrefab": "Thing", "portalPoint": "Portal",
        "coinText": "Canvas/C", "mashroomText": "Canvas/M"}]}])");
    // beePoint serves two of level 4's spawns, the bee and the creature, yet has to be reported
    // once; a second report would make five.
    EXPECT_EQ(d.size(), 4u);
    EXPECT_TRUE(d.contains("coins: needs at least 2 entries")) << d.items().size();
    EXPECT_TRUE(d.contains("beePoint: no point set"));
    EXPECT_TRUE(d.contains("flyingCreaturePrefab: no template set"));
    EXPECT_TRUE(d.contains("portalPrefab: no template set"));
    // A complaint has to name the object and the behaviour type as well as the field.
    EXPECT_TRUE(d.contains("Director: GMLevel4"));
}

TEST(DirectorCheck, LevelSeventeenNeedsThreeObstacleKindsAndLevelOneItsLists) {
    // Two directors are checked in one scene. Level 17's list has the right length but a null
    // inside; the level 1 director has one obstacle where two are needed and no
    // levelEnderSpawnPoint.
    const auto d = check(std::string("[") + kPoints + R"(
      {"name": "Director", "behaviours": [{"type": "GMLevel17", "coins": ["P0", "P1", "P2"],
        "coinPrefab": "Thing", "heartPrefab": "Thing", "HoneyFruitPrefab": "Thing", "portalPREFAB": "Thing",
        "ObstaclePrefab": ["Thing", null, "Thing"], "GroundPoint": "Bee", "portalPoint": "Portal",
        "coinText": "Canvas/C", "honeyText": "Canvas/M"}]},
      {"name": "Level1", "behaviours": [{"type": "GMLevel1", "obstaclePrefabs": ["Thing"],
        "EnemyPrefabs": ["Thing", "Thing"], "coinPrefabs": ["Thing", "Thing", "Thing", "Thing"],
        "coinSpawner": ["P0", "P1", "P2", "Bee"], "endLevePros": "Thing", "HealthPrefab": "Thing",
        "obstacleSpawnPoint": "Snake", "enemySpawnPoint": "Snake"}]}])");
    // Entries are numbered from 0, so the null in the middle is entry 1.
    EXPECT_TRUE(d.contains("ObstaclePrefab: entry 1 is empty"));
    EXPECT_TRUE(d.contains("obstaclePrefabs: needs at least 2 entries, has 1"));
    EXPECT_TRUE(d.contains("levelEnderSpawnPoint"));
    EXPECT_EQ(d.size(), 3u);
}

} // namespace
