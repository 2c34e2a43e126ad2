// The level-1 director: its introduction, its two walking-time cycles and the level end.

#include "LevelsWorld.h"

#include "levels/GMLevel1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using levels_test::countNamed;
using levels_test::named;

namespace {

// Runs the level 1 director in a small JSON scene and checks what it spawns, when and where. A
// test builds a Level1 fixture, which writes the coin target into the scene text, starts the world
// and attaches a PlayerMovement to the player. The test then advances time through walk and stand,
// or through the world directly, and reads the spawned root objects back by name. The coin counter
// is a static of GMLevel1 and outlives a fixture, so a test that needs a certain count sets it
// after the fixture has started, because starting the director zeroes it.
const char* kScene = R"([
  {"name": "Player", "tag": "Player", "position": [0, 0]},
  {"name": "ObstaclePoint", "position": [20, 0]},
  {"name": "EnemyPoint", "position": [25, 1]},
  {"name": "EndPoint", "position": [40, 0]},
  {"name": "C0", "position": [10, 2]}, {"name": "C1", "position": [11, 3]},
  {"name": "C2", "position": [12, 4]}, {"name": "C3", "position": [13, 5]},
  {"name": "Canvas", "tag": "Canvas", "ui": {"type": "canvas"}, "children": [
    {"name": "Image1", "active": false, "ui": {"type": "panel"}},
    {"name": "Image2", "active": false, "ui": {"type": "panel"}},
    {"name": "TapToPlay", "active": false, "ui": {"type": "panel"}, "children": [
      {"name": "Play", "ui": {"type": "button", "rect": [0, 0, 100, 100],
                              "onClick": [{"target": "Director", "call": "GMLevel1.StartGamplay"}]}}]},
    {"name": "CoinLabel", "ui": {"type": "text"}}]},
  {"name": "Director", "behaviours": [{"type": "GMLevel1",
    "obstaclePrefabs": ["Obs0", "Obs1"], "EnemyPrefabs": ["Enemy0", "Enemy1"],
    "coinPrefabs": ["Coin0", "Coin1", "Coin2", "Coin3"], "coinSpawner": ["C0", "C1", "C2", "C3"],
    "endLevePros": "End", "HealthPrefab": "Heart",
    "obstacleSpawnPoint": "ObstaclePoint", "enemySpawnPoint": "EnemyPoint", "levelEnderSpawnPoint": "EndPoint",
    "Image1": "Canvas/Image1", "Image2": "Canvas/Image2", "taptoPlay": "Canvas/TapToPlay",
    "coinCountText": "Canvas/CoinLabel", "TargetCoin": TARGET}]}
])";

// Serves both as the list of templates to register and as the filter in spawnOrder. A prefab named
// in the scene has to be listed here too, or its spawns go uncounted.
const std::vector<std::string> kSpawned = {"Obs0",  "Obs1",  "Enemy0", "Enemy1", "Coin0",
                                           "Coin1", "Coin2", "Coin3",  "Heart",  "End"};

struct Level1 {
    explicit Level1(int target, bool withPlayer = true) {
        for (const std::string& t : kSpawned)
            w.addTemplate(t, R"({"name": ")" + t + R"("})");
        std::string scene = kScene;
        // The 6 is the length of TARGET. The search is case-sensitive, so the key TargetCoin just
        // before it does not match.
        scene.replace(scene.find("TARGET"), 6, std::to_string(target));
        // The 16 covers the whole text "name": "Player", quotes included. Only the name changes:
        // the object keeps its Player tag, but gets no PlayerMovement below.
        if (!withPlayer)
            scene.replace(scene.find(R"("name": "Player")"), 16, R"("name": "Nobody")");
        w.addScene(scene);
        w.start();
        // Must follow start, since the player has to exist in the running scene before a behaviour
        // can be added to it.
        if (withPlayer) movement = &levels_test::giveMovement(w.object("Player"));
    }

    // What has been spawned so far, in order.
    std::vector<std::string> spawnOrder() {
        // Relies on the scene listing objects in the order they were spawned. Destroyed objects
        // and children of other objects are skipped, so the result holds live root objects only.
        std::vector<std::string> order;
        for (auto& o : w.scene().objects())
            for (const std::string& t : kSpawned)
                if (!o->isDestroyed() && o->name() == t && o->parent() == nullptr &&
                    o.get() != w.tryObject("Director"))
                    order.push_back(t);
        return order;
    }
    int spawnedCount() { return static_cast<int>(spawnOrder().size()); }
    void walk(double seconds) {
        // The flag stays set after the call returns, so time run later through w still counts as
        // walking until stand clears it. Needs a fixture built with a player, as movement is null
        // otherwise.
        movement->isWalking = true;
        w.seconds(seconds);
    }
    void stand(double seconds) {
        movement->isWalking = false;
        w.seconds(seconds);
    }
    bool shown(const std::string& path) { return w.object(path).activeSelf(); }

    testing_support::TestWorld w;
    PlayerMovement* movement = nullptr;
};

TEST(Level1, CyclesCountWalkingTimeOnly) {
    Level1 l(1000);
    l.walk(3.9);
    l.stand(10);
    EXPECT_EQ(l.spawnedCount(), 0);
    // Walking time is now 3.9 + 0.15 = 4.05 s, just past the first 4 s step. Had the 10 s of
    // standing counted, objects would have appeared before this.
    l.walk(0.15);
    EXPECT_EQ(l.spawnOrder(), std::vector<std::string>{"Obs0"});
}

TEST(Level1, ObstaclesEnemiesCoinsAndHeartsInTheirCycles) {
    Level1 l(1000);
    l.walk(50.5);
    // Every 4 s: obstacle, obstacle, enemy, enemy; every 5 s: coin 0, a heart, coins 1 to 3.
    const std::vector<std::string> obstacles = {"Obs0", "Obs1", "Enemy0", "Enemy1"};
    const std::vector<std::string> coins = {"Coin0", "Heart", "Coin1", "Coin2", "Coin3"};
    std::vector<std::string> gotObstacles, gotCoins;
    for (const std::string& s : l.spawnOrder())
        (s.rfind("Obs", 0) == 0 || s.rfind("Enemy", 0) == 0 ? gotObstacles : gotCoins).push_back(s);
    // The twelfth step falls at 48 s and the thirteenth would need 52 s. The spare 2.5 s absorbs
    // the frames by which steps run late.
    ASSERT_EQ(gotObstacles.size(), 12u); // 50.5 / 4, each step at most a frame late
    // The tenth step falls at 50 s, which leaves half a second for late frames; the eleventh would
    // need 55 s.
    ASSERT_EQ(gotCoins.size(), 10u);
    for (std::size_t i = 0; i < gotObstacles.size(); ++i)
        EXPECT_EQ(gotObstacles[i], obstacles[i % 4]) << i;
    for (std::size_t i = 0; i < gotCoins.size(); ++i)
        EXPECT_EQ(gotCoins[i], coins[i % 5]) << i;

    EXPECT_EQ(named(l.w.scene(), "Obs0")[0]->position().x, 20);
    EXPECT_EQ(named(l.w.scene(), "Enemy1")[0]->position().y, 1);
    EXPECT_EQ(named(l.w.scene(), "Coin2")[0]->position().x, 12);
    // A heart may appear at any of the four coin points, so the check accepts each of their x
    // positions instead of a fixed one.
    for (hp::GameObject* heart : named(l.w.scene(), "Heart")) {
        const float x = heart->position().x;
        EXPECT_TRUE(x == 10 || x == 11 || x == 12 || x == 13) << x;
    }
    EXPECT_EQ(l.w.engine().timeScale(), 1.0f);
}

TEST(Level1, FirstHeartAfterTenSecondsOfWalking) {
    Level1 l(1000);
    l.walk(9.9);
    EXPECT_EQ(countNamed(l.w.scene(), "Heart"), 0);
    // The heart is the second step of the 5 s cycle, so it is due at 10 s: absent at 9.9 s,
    // present at 10.1 s.
    l.walk(0.2);
    EXPECT_EQ(countNamed(l.w.scene(), "Heart"), 1);
}

TEST(Level1, TargetZeroEndsTheLevelAtOnceAndSpawnsNothingElse) {
    // The counter starts at 0, so a target of 0 is already met on the first frame.
    Level1 l(0);
    l.w.frames(1);
    EXPECT_EQ(l.spawnOrder(), std::vector<std::string>{"End"});
    l.walk(30);
    EXPECT_EQ(l.spawnOrder(), std::vector<std::string>{"End"});
    EXPECT_EQ(named(l.w.scene(), "End")[0]->position().x, 40);
}

TEST(Level1, TheTargetCoinSpawnsTheLevelEndOnceAndStopsTheCycles) {
    Level1 l(5);
    l.walk(1);
    // Set only after the director has started, which would have reset it. The one second walked so
    // far is too short for either cycle, so End is the only spawn.
    GMLevel1::coinCounter = 5;
    l.w.frames(1);
    EXPECT_EQ(countNamed(l.w.scene(), "End"), 1);
    EXPECT_EQ(l.w.object("Canvas/CoinLabel").ui()->text, "5");

    GMLevel1::coinCounter = 6;
    l.w.frames(1);
    EXPECT_EQ(GMLevel1::coinCounter, 6);
    EXPECT_EQ(l.w.object("Canvas/CoinLabel").ui()->text, "5") << "never past the target";
    // Spent below the target again (the gorilla): the spawning does not come back.
    GMLevel1::coinCounter = 2;
    // Thirty seconds would bring seven obstacle steps and six coin steps if the cycles resumed.
    // The target of 5 is no longer met, yet the level end stays decided.
    l.walk(30);
    EXPECT_EQ(l.spawnOrder(), std::vector<std::string>{"End"});
    EXPECT_EQ(l.w.object("Canvas/CoinLabel").ui()->text, "2");
}

TEST(Level1, StartResetsTheClassWideCounters) {
    // Set before the fixture exists, to act as leftovers from an earlier run that the start has to
    // clear.
    GMLevel1::coinCounter = 9;
    GMLevel1::a = 2;
    GMLevel1::b = 3;
    Level1 l(1000);
    l.w.frames(1);
    EXPECT_EQ(GMLevel1::coinCounter, 0);
    EXPECT_EQ(GMLevel1::a, 0);
    EXPECT_EQ(GMLevel1::b, 0);
    EXPECT_EQ(l.w.object("Canvas/CoinLabel").ui()->text, "0");
}

TEST(Level1, IntroductionShowsTwoPicturesThenTapToPlay) {
    Level1 l(1000);
    l.w.frames(1);
    EXPECT_TRUE(l.shown("Canvas/Image1"));
    EXPECT_FALSE(l.shown("Canvas/Image2"));
    // Each picture lasts about 2 s. The extra 0.1 s carries over to the next wait, so both checks
    // fall shortly after a change.
    l.w.seconds(2.1);
    EXPECT_FALSE(l.shown("Canvas/Image1"));
    EXPECT_TRUE(l.shown("Canvas/Image2"));
    EXPECT_FALSE(l.shown("Canvas/TapToPlay"));
    l.w.seconds(2);
    EXPECT_FALSE(l.shown("Canvas/Image2"));
    EXPECT_TRUE(l.shown("Canvas/TapToPlay"));
    l.w.seconds(5);
    EXPECT_TRUE(l.shown("Canvas/TapToPlay")); // until tapped

    l.w.click("Canvas/TapToPlay/Play");
    EXPECT_FALSE(l.shown("Canvas/TapToPlay"));
    EXPECT_EQ(l.spawnedCount(), 0); // tapping starts nothing: walking does
    EXPECT_EQ(l.w.engine().timeScale(), 1.0f);
}

TEST(Level1, WithoutAPlayerNothingSpawnsButTheLevelEnd) {
    Level1 l(3, false);
    // Advances the world directly because walk would dereference the null movement.
    l.w.seconds(30);
    EXPECT_EQ(l.spawnedCount(), 0);
    GMLevel1::coinCounter = 3;
    l.w.frames(1);
    EXPECT_EQ(l.spawnOrder(), std::vector<std::string>{"End"});
}

} // namespace
