// The directors of levels 2 to 18, against their schedules as the level designer reads
// them: which spawn fires how often, where, and the portal at the 16th item.

#include "LevelsWorld.h"

#include "levels/LevelDirectors.h"

#include "platform/base/SavedInts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

using namespace game;
using levels_test::countNamed;
using levels_test::named;
using nlohmann::json;

namespace {

// Fills both time fields of a row whose spawns come from a random draw. The schedule test skips
// the timing of rows with a negative `first`; LevelTwoDrawsItsHazards checks it instead.
constexpr float kByHazardDraw = -1;

// One repeating spawn: number k, counted from 0, is due at first + k x interval seconds after the
// start button. `method` only labels failures, while `prefab` and the single-point values of
// `where` end up in the scene as JSON keys of the director.
struct Row {
    std::string method;
    float first;
    float interval;
    std::string prefab; // "ObstaclePrefab[z]": level 17's pick from its list
    std::string where;  // "random", "first" or a single point's field
    float rotation = 0;
};

// Gives the tests one type for counters that are static members of different classes. Values pass
// through float, which is exact for the small whole numbers used here.
struct Counter {
    std::function<float()> get;
    std::function<void(float)> set;
};

// The counter's address is a template argument, so the lambdas capture nothing and T follows from
// the pointer's type. `set` casts back to T, so an integer counter would lose a fraction.
template <auto* C> Counter counter() {
    using T = std::remove_pointer_t<decltype(C)>;
    return {[] { return static_cast<float>(*C); }, [](float v) { *C = static_cast<T>(v); }};
}

// `pointList`, `portal`, `portalPoint` and `itemLabel` hold field names, not values, because the
// levels spell them differently ("coin" or "coins", "portalPrefab" or "portalPREFAB").
// `randomPoints` is how many leading entries of the list a random spawn may use.
struct LevelCase {
    int n;
    Counter count;
    std::string pointList;
    int randomPoints;
    std::string portal, portalPoint, itemLabel;
    std::vector<Row> rows;
};

// GoogleTest finds this by name and argument type when it prints a parameter; without it the
// struct would appear as raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.n;
}

// Entries must stay in level order without gaps, because level(n) takes index n - 2, and level
// 17's obstacle row must stay third, because its own test reads rows[2]. The field strings become
// JSON keys, so spellings such as "GroundSpawPoint" and "redMosnterPrefab" can't be tidied here
// alone.
const std::vector<LevelCase>& levels() {
    static const std::vector<LevelCase> all = {
        {2,
         counter<&GMLevel2::mangoCount>(),
         "coin",
         3,
         "portalPrefab",
         "levelEnd",
         "mangoText",
         {{"Coin", 3, 3, "coinPrefab", "random"},
          {"Mango", 7, 7, "mangoPrefab", "first"},
          {"Health", 15, 20, "healthPrefab", "random"},
          {"Snake", kByHazardDraw, kByHazardDraw, "snakePrefab", "GroundSpawPoint"},
          {"Bee", kByHazardDraw, kByHazardDraw, "beePrefab", "first"}}},
        {3,
         counter<&GMLevel3::waterFruitCount>(),
         "coin",
         3,
         "portalPrefab",
         "levelEnd",
         "waterFruitText",
         {{"Coins", 1, 3, "coinPrefab", "random"},
          {"WaterFruit", 2, 5, "waterFruitPrefab", "random"},
          {"Bee", 3, 3, "beePrefab", "beePoint"},
          {"Heart", 20, 30, "heartPrefab", "random"}}},
        {4,
         counter<&GMLevel4::mashroomCount>(),
         "coins",
         2,
         "portalPrefab",
         "portalPoint",
         "mashroomText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"mashroom", 5, 5, "mashroomPrefab", "random"},
          {"heart", 15, 20, "heartPrefab", "random"},
          {"snake", 4, 4, "snakePrefab", "snakePoint"},
          {"bee", 6, 6, "beePrefab", "beePoint"},
          {"creature", 8, 8, "flyingCreaturePrefab", "beePoint"}}},
        {5,
         counter<&GMLevel5::musterdCount>(),
         "coins",
         3,
         "portalPrefab",
         "portalPoint",
         "musterdText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"musterd", 5, 5, "musterdPrefab", "random"},
          {"heart", 15, 20, "healthPrefab", "random"},
          {"snake", 5, 5, "snakePrefab", "groundPoint"},
          {"bee", 7, 7, "beePrefab", "beePoint"},
          {"creture", 13, 13, "creaturePrefab", "beePoint"},
          {"redMonster", 12, 12, "redMosnterPrefab", "groundPoint"}}},
        {6,
         counter<&GMLevel6::pumpkinCount>(),
         "coins",
         3,
         "portalPrefab",
         "portalPoint",
         "pumpkinText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"heart", 15, 20, "heartPrefab", "random"},
          {"pumpkin", 5, 5, "pumpkinPrefab", "random"},
          {"bee", 4, 4, "beePrefab", "beePoint"},
          {"snake", 6, 6, "snakePrefab", "groundPoint"},
          {"creature", 9, 9, "creaturePrefab", "beePoint"},
          {"snakeMonster", 13, 13, "snakeMonsterPrefab", "groundPoint"}}},
        {7,
         counter<&GMLevel7::tealeave>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "teaText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"tea", 5, 5, "teaPrefab", "random"},
          {"heart", 15, 20, "heartPrefab", "random"},
          {"bee", 7, 7, "beePrefab", "beePoint"},
          {"earthworm", 5, 5, "earthWormPrefab", "groundPoint"},
          {"monkey", 12, 12, "monkeyPrefab", "groundPoint"}}},
        {8,
         counter<&GMLevel8::eggCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "eggText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"Egg", 5, 5, "eggPrefab", "random"},
          {"heart", 15, 15, "heartPrefab", "random"},
          {"Bird", 6, 5, "birdPrefab", "beePoint"},
          {"earthworm", 5, 5, "earthWormPrefab", "groundPoint"},
          {"OrangeMonster", 12, 5, "orangeMonsterPrefab", "groundPoint"}}},
        {9,
         counter<&GMLevel9::firefruitCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "fireText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"firefruit", 5, 5, "fireFruitPrefab", "random", 90},
          {"heart", 15, 20, "heartPrefab", "random"},
          {"bird", 7, 7, "birdPrefab", "beePoint"},
          {"monster", 5, 5, "cartoonMonsterPrefab", "groundPoint"},
          {"creature", 12, 12, "creature2Prefab", "beePoint"}}},
        {10,
         counter<&GMLevel10::soapCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "fireText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"soap", 5, 5, "soapPrefab", "random"},
          {"heart", 15, 20, "heartPrefab", "random"},
          {"creature1", 7, 7, "creature1Prefab", "beePoint"},
          {"creature2", 12, 12, "creature2Prefab", "beePoint2"}}},
        {11,
         counter<&GMLevel11::HoneyCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "honeyText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"heart", 15, 20, "heartPrefab", "random"},
          {"creature1", 7, 7, "creature1Prefab", "beePoint"},
          {"honeyspawn", 10, 10, "HoneyFruitPrefab", "random"}}},
        {12,
         counter<&GMLevel12::SandeshCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "honeyText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"heart", 15, 20, "heartPrefab", "random"},
          {"creature1", 10, 10, "creature1Prefab", "beePoint"},
          {"creature2", 10, 10, "creature2Prefab", "beePoint2"},
          {"Sandeshspawn", 10, 10, "SandeshPrefab", "random"}}},
        {13,
         counter<&GMLevel13::GrassCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "fireText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"grass", 5, 5, "GrassPrefab", "random"},
          {"heart", 10, 15, "heartPrefab", "random"},
          {"creature1", 7, 7, "creature1Prefab", "random"},
          {"creature2", 7, 7, "creature2Prefab", "random"},
          {"creature3", 7, 7, "creature3Prefab", "random"}}},
        {14,
         counter<&GMLevel14::NutCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "fireText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"nut", 5, 5, "NutPrefab", "random"},
          {"heart", 10, 15, "heartPrefab", "random"},
          {"creature2", 5, 5, "creature2Prefab", "BeePoint"},
          {"creature3", 7, 7, "creature3Prefab", "BeePoint"}}},
        {15,
         counter<&GMLevel15::BananaCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "fireText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"banana", 5, 4, "BananaPrefab", "random"},
          {"heart", 10, 10, "heartPrefab", "random"},
          {"creature2", 5, 5, "creature2Prefab", "GroundPoint"},
          {"creature3", 7, 7, "creature3Prefab", "GroundPoint"}}},
        {16,
         counter<&GMLevel16::ShovelCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "fireText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"Shovel", 6, 5, "ShovelPrefab", "random"},
          {"heart", 10, 12, "heartPrefab", "random"},
          {"creature1", 3, 7, "creature1Prefab", "BeePoint"},
          {"creature2", 5, 5, "creature2Prefab", "GroundPoint"},
          {"creature3", 7, 7, "creature3Prefab", "BeePoint1"},
          {"Obstacle", 4, 5, "ObstaclePrefab", "BeePoint1"}}},
        {17,
         counter<&GMLevel17::HoneyCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "honeyText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"heart", 15, 20, "heartPrefab", "random"},
          {"creature1", 7, 7, "ObstaclePrefab[z]", "GroundPoint"},
          {"honeyspawn", 3, 3, "HoneyFruitPrefab", "random"}}},
        {18,
         counter<&GMLevel18::HoneyCount>(),
         "coins",
         3,
         "portalPREFAB",
         "portalPoint",
         "honeyText",
         {{"coin", 3, 3, "coinPrefab", "random"},
          {"heart", 15, 20, "heartPrefab", "random"},
          {"creature1", 7, 7, "creature1Prefab", "beePoint"},
          {"honeyspawn", 10, 10, "HoneyFruitPrefab", "random"}}},
    };
    return all;
}

// A marker, not a field name: level 17's "ObstaclePrefab" holds a list, while level 16's field of
// the same name holds a single template. The suffix keeps the two cases apart.
const std::string kPick = "ObstaclePrefab[z]";
constexpr int kListPoints = 4; // one more than any random spawn may use

// Both coordinates grow with the index, so a position identifies its entry: 0 is (100, 5), 2 is
// (120, 7), 3 is (130, 8). listIndexOf goes the other way.
hp::Vec2 listPoint(int i) {
    return {100.0f + 10.0f * static_cast<float>(i), 5.0f + static_cast<float>(i)};
}
// Its y of 1 lies between the list points (5 and up) and the single points (-3 and down), so a
// portal opened at a spawn point is noticed.
const hp::Vec2 kPortalAt{300, 1};

// A level scene with every field filled: distinct points and one template per field.
class LevelScene {
  public:
    // Turns a LevelCase into a one-scene game: the case's field names become the director's keys,
    // and each key gets the name of an object or template made for it. Nothing is started here;
    // the test calls start() and decides when the first frame runs.
    explicit LevelScene(const LevelCase& c) {
        json director = {{"type", "GMLevel" + std::to_string(c.n)}};
        json objects = json::array();
        json list = json::array();
        for (int i = 0; i < kListPoints; ++i) {
            const std::string name = "P" + std::to_string(i);
            objects.push_back({{"name", name}, {"position", {listPoint(i).x, listPoint(i).y}}});
            list.push_back(name);
        }
        director[c.pointList] = list;
        objects.push_back({{"name", "PortalPoint"}, {"position", {kPortalAt.x, kPortalAt.y}}});
        director[c.portalPoint] = "PortalPoint";
        // The template has this one name however the level spells its portal field, so the portal
        // test can count "T_portal" in each level.
        director[c.portal] = "T_portal";
        w.addTemplate("T_portal", R"({"name": "T_portal"})");
        for (const Row& r : c.rows) {
            if (r.prefab == kPick) {
                json kinds = json::array();
                // Four kinds, although level 17's own test expects picks from the first three.
                // With a spare in the list, a draw that reaches too far yields T_Obs3 and is
                // caught.
                for (int k = 0; k < 4; ++k) {
                    const std::string t = "T_Obs" + std::to_string(k);
                    w.addTemplate(t, json{{"name", t}}.dump());
                    kinds.push_back(t);
                }
                director["ObstaclePrefab"] = kinds;
            } else if (!director.contains(r.prefab)) {
                // "T_" plus the field's name is how spawned() finds a row's objects later:
                // beePrefab gives objects named "T_beePrefab".
                w.addTemplate("T_" + r.prefab, json{{"name", "T_" + r.prefab}}.dump());
                director[r.prefab] = "T_" + r.prefab;
            }
            // "random" and "first" use the list built above; anything else names a single-point
            // field. Rows may share one, as level 4's bee and creature share beePoint. The
            // contains test then keeps the first position instead of adding a second object of the
            // same name.
            if (r.where != "random" && r.where != "first" && !director.contains(r.where)) {
                // The offset comes from the number of points already made: (200, -3), then (210,
                // -4), then (220, -5).
                const hp::Vec2 at{200.0f + 10.0f * static_cast<float>(points_.size()),
                                  -3.0f - static_cast<float>(points_.size())};
                points_[r.where] = at;
                objects.push_back({{"name", r.where}, {"position", {at.x, at.y}}});
                director[r.where] = r.where;
            }
        }
        director["coinText"] = "Canvas/CoinText";
        director[c.itemLabel] = "Canvas/ItemText";
        const std::string start = "GMLevel" + std::to_string(c.n) + ".StartGame";
        // Both labels begin as "stale", so a test that reads "" or "0" knows the director wrote
        // it.
        objects.push_back({{"name", "Canvas"},
                           {"tag", "Canvas"},
                           {"ui", {{"type", "canvas"}}},
                           {"children",
                            {{{"name", "CoinText"}, {"ui", {{"type", "text"}, {"text", "stale"}}}},
                             {{"name", "ItemText"}, {"ui", {{"type", "text"}, {"text", "stale"}}}},
                             {{"name", "StartButton"},
                              {"ui",
                               {{"type", "button"},
                                {"rect", {0, 0, 100, 100}},
                                {"onClick", {{{"target", "Director"}, {"call", start}}}}}}}}}});
        objects.push_back({{"name", "Director"}, {"behaviours", {director}}});
        w.addScene(objects.dump());
    }

    testing_support::TestWorld w;

    hp::Engine& start() { return w.start(); }
    void startGame() { w.click("Canvas/StartButton"); }
    // Runs frames until `seconds` of scaled time have passed since `from`.
    void runUntil(double from, double seconds) {
        // Needs a running game: while the time scale is 0, time() stands still and this loop would
        // not end.
        while (w.engine().time() < from + seconds)
            w.frames(1);
    }
    std::string text(const std::string& label) { return w.object("Canvas/" + label).ui()->text; }

    // Counts the objects now in the scene, but the tests read it as a running total, so it depends
    // on spawned objects staying there. The templates made here have a name and no behaviours.
    int spawned(const Row& r) {
        if (r.prefab != kPick) return countNamed(w.scene(), "T_" + r.prefab);
        int n = 0;
        for (int k = 0; k < 4; ++k)
            n += countNamed(w.scene(), "T_Obs" + std::to_string(k));
        return n;
    }
    // For level 17 the result is grouped by kind, not by time of spawning, so the last element
    // need not be the newest.
    std::vector<hp::GameObject*> spawnedObjects(const Row& r) {
        if (r.prefab != kPick) return named(w.scene(), "T_" + r.prefab);
        std::vector<hp::GameObject*> all;
        for (int k = 0; k < 4; ++k)
            for (auto* o : named(w.scene(), "T_Obs" + std::to_string(k)))
                all.push_back(o);
        return all;
    }
    // For single-point fields only: map::at throws when given "random" or "first".
    hp::Vec2 pointAt(const std::string& field) const { return points_.at(field); }

  private:
    std::map<std::string, hp::Vec2> points_;
};

// Spawns due by t seconds after the start, the first included. With first 15, interval 20 and t =
// 65 it gives floor(50 / 20) + 1 = 3, for 15, 35 and 55. Keep kByHazardDraw rows out: a negative
// interval gives a meaningless count.
int expectedCalls(const Row& r, double t) {
    if (t < r.first) return 0;
    return static_cast<int>(std::floor((t - r.first) / r.interval)) + 1;
}

// Returns the list point an object stands on, or -1 for none. The points lie 10 apart in x, so the
// tolerance absorbs float rounding and can't match two of them.
int listIndexOf(hp::GameObject& o) {
    for (int i = 0; i < kListPoints; ++i)
        if (std::abs(o.position().x - listPoint(i).x) < 1e-4f &&
            std::abs(o.position().y - listPoint(i).y) < 1e-4f)
            return i;
    return -1;
}

class CollectDirectorTest : public testing::TestWithParam<LevelCase> {};

// GoogleTest wants these names unique and free of spaces and punctuation; the level number gives
// "Level7" and the like.
std::string caseName(const testing::TestParamInfo<LevelCase>& info) {
    return "Level" + std::to_string(info.param.n);
}

// One scene goes through four stages: waiting, 65 s of play, a pause, then a look at where
// everything landed. The position checks come last so that they cover the spawns of the whole run.
TEST_P(CollectDirectorTest, ScheduleFiresAtItsTimesAndPointsOnlyWhilePlaying) {
    const LevelCase& c = GetParam();
    LevelScene s(c);
    hp::Engine& e = s.start();

    // Frozen until the start button: labels refreshed, nothing spawned.
    s.w.frames(120);
    EXPECT_EQ(e.timeScale(), 0.0f);
    EXPECT_EQ(s.text("CoinText"), "");
    EXPECT_EQ(s.text("ItemText"), "0");
    for (const Row& r : c.rows)
        EXPECT_EQ(s.spawned(r), 0) << r.method;

    s.startGame();
    EXPECT_EQ(e.timeScale(), 1.0f);
    // Every spawn of every row over 65 s falls in the frame of first delay + k x interval.
    const double t0 = e.time();
    // Long enough for the slowest row to repeat: level 3's heart is due at 20 s and again at 50 s.
    constexpr double kPlayed = 65;
    constexpr double kFrame = 1.0 / 60;
    std::vector<std::vector<double>> seen(c.rows.size());
    while (e.time() < t0 + kPlayed) {
        s.w.frames(1, static_cast<float>(kFrame));
        // Adds one time per object not yet recorded, so two spawns of a row in the same frame give
        // two equal entries and the count stays right.
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            while (static_cast<int>(seen[i].size()) < s.spawned(c.rows[i]))
                seen[i].push_back(e.time() - t0);
    }
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const Row& r = c.rows[i];
        if (r.first < 0) continue;
        SCOPED_TRACE(r.method);
        // Uses the time really played, since the last frame can carry the clock a little past 65
        // s. A wrong count ends the test here, before spawns are compared with due times that
        // aren't theirs.
        ASSERT_EQ(static_cast<int>(seen[i].size()), expectedCalls(r, e.time() - t0));
        for (std::size_t k = 0; k < seen[i].size(); ++k) {
            // Level 8's bird, with first 6 and interval 5, has spawn 2 due at 16, so it must
            // appear between 16 and one frame later. The 1e-6 allows for rounding in the summed
            // frame times.
            const double due = r.first + static_cast<double>(k) * r.interval;
            EXPECT_GE(seen[i][k], due - 1e-6) << "spawn " << k;
            EXPECT_LT(seen[i][k], due + kFrame + 1e-6) << "spawn " << k;
        }
    }

    // A pause holds the schedule.
    std::vector<int> before;
    for (const Row& r : c.rows)
        before.push_back(s.spawned(r));
    // Hazard rows are compared here too: the timer of the random draw also has to stand still.
    e.setTimeScale(0);
    s.w.frames(600);
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(s.spawned(c.rows[i]), before[i]) << c.rows[i].method;

    // Pooled over the level's random rows. The coin row alone makes about 21 draws in 65 s, enough
    // to expect each allowed point to turn up.
    std::set<int> randomPointsUsed;
    for (const Row& r : c.rows)
        for (hp::GameObject* o : s.spawnedObjects(r)) {
            EXPECT_FLOAT_EQ(o->rotation(), r.rotation) << r.method;
            if (r.where == "random") {
                const int i = listIndexOf(*o);
                EXPECT_GE(i, 0) << r.method;
                EXPECT_LT(i, c.randomPoints) << r.method << " spawned beyond the random points";
                randomPointsUsed.insert(i);
            } else if (r.where == "first") {
                EXPECT_EQ(listIndexOf(*o), 0) << r.method;
            } else {
                EXPECT_FLOAT_EQ(o->position().x, s.pointAt(r.where).x) << r.method;
                EXPECT_FLOAT_EQ(o->position().y, s.pointAt(r.where).y) << r.method;
            }
        }
    // With the upper limit above, this shows that random spawns cover exactly the first
    // `randomPoints` entries. A director drawing from two of its three points would fail here.
    EXPECT_EQ(static_cast<int>(randomPointsUsed.size()), c.randomPoints);
}

// Sets the counter directly and never presses start, so the time scale stays 0: portal and label
// have to follow the count from frame to frame, not through the spawn schedule.
TEST_P(CollectDirectorTest, PortalOpensOnceAtTheSixteenthItem) {
    const LevelCase& c = GetParam();
    LevelScene s(c);
    s.start();
    // Starting clears the counter in the levels other than 5, so a count set before the first
    // frame would be lost.
    s.w.frames(2);

    c.count.set(15);
    s.w.frames(3);
    EXPECT_EQ(countNamed(s.w.scene(), "T_portal"), 0);
    EXPECT_EQ(s.text("ItemText"), "15");

    c.count.set(16);
    s.w.frames(1);
    auto portals = named(s.w.scene(), "T_portal");
    ASSERT_EQ(portals.size(), 1u);
    EXPECT_FLOAT_EQ(portals[0]->position().x, kPortalAt.x);
    EXPECT_FLOAT_EQ(portals[0]->position().y, kPortalAt.y);
    EXPECT_EQ(s.text("ItemText"), "16");

    // The count stays past the target for three frames, so a portal opened on each frame at or
    // above 16 would show up as extra ones.
    c.count.set(17);
    s.w.frames(3);
    EXPECT_EQ(countNamed(s.w.scene(), "T_portal"), 1);
    EXPECT_EQ(s.text("ItemText"), "16") << "the label beside \"of 16\" stops at its target";
}

// The counters are static and outlive their scenes, so what a director clears at its start decides
// what a later visit sees. Level 5 clears nothing, which LevelFiveCarriesItsCountIntoTheNextVisit
// builds on.
TEST_P(CollectDirectorTest, StartClearsOnlyItsOwnCounterExceptLevelFive) {
    const LevelCase& c = GetParam();
    LevelScene s(c);
    s.start();
    // Set after start() but before the first frame, so the clearing checked below is the one done
    // in that frame.
    for (const LevelCase& other : levels())
        other.count.set(7);
    s.w.frames(1);
    for (const LevelCase& other : levels()) {
        // In level 4's run its own counter must read 0 and the other sixteen 7; in level 5's run
        // all seventeen must read 7.
        const float expected = other.n == c.n && c.n != 5 ? 0.0f : 7.0f;
        EXPECT_EQ(other.count.get(), expected) << "level " << other.n << "'s counter";
    }
}

TEST_P(CollectDirectorTest, SavedLevelRisesToItsNumberAndNeverFalls) {
    const LevelCase& c = GetParam();
    struct Case {
        int stored; // < 0: absent
        int expected;
    };
    // For level 4: an absent value, 2 and 3 rise to 4, 4 stays, and 5 and 18 are left alone. The
    // values next to the level's own number are where a wrong comparison would show.
    for (Case k : {Case{-1, c.n}, Case{c.n - 2, c.n}, Case{c.n - 1, c.n}, Case{c.n, c.n},
                   Case{c.n + 1, c.n + 1}, Case{18, 18}}) {
        LevelScene s(c);
        hp::Engine& e = s.start();
        // Written before the first frame, so the director finds it when it starts. An absent key
        // is a case apart from a stored 0, which level 2's run gets from c.n - 2.
        if (k.stored >= 0) e.saved().set("Level", k.stored);
        s.w.frames(1);
        EXPECT_EQ(e.saved().get("Level"), k.expected) << "stored " << k.stored;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels2To18, CollectDirectorTest, testing::ValuesIn(levels()), caseName);

// n must lie between 2 and 18; the index isn't checked.
const LevelCase& level(int n) {
    return levels()[static_cast<std::size_t>(n - 2)];
}

TEST(CollectDirector, LevelFiveCarriesItsCountIntoTheNextVisit) {
    LevelScene s(level(5));
    s.start();
    s.w.frames(10);
    GMLevel5::musterdCount = 16; // collected on the earlier visit
    // Opens the same scene again as a new visit. The count is still 16, so the portal is there
    // after one frame, before the start button is pressed.
    s.w.engine().openScene(0);
    s.w.frames(1);
    EXPECT_EQ(s.w.engine().timeScale(), 0.0f);
    EXPECT_EQ(countNamed(s.w.scene(), "T_portal"), 1);
    EXPECT_EQ(s.text("ItemText"), "16");
}

// A second press doesn't replace the first schedule: both run side by side, which gives 2 x 2
// coins.
TEST(CollectDirector, SecondStartGameRunsASecondSchedule) {
    LevelScene s(level(3));
    hp::Engine& e = s.start();
    s.w.frames(1);
    s.startGame();
    s.startGame();
    s.runUntil(e.time(), 4.5); // Coins at 1 and 4, twice over
    EXPECT_EQ(countNamed(s.w.scene(), "T_coinPrefab"), 4);
}

// About every 3 s a draw: a snake with chance 1/4, a bee with 1/4, nothing otherwise,
// and the timer starts again whatever the draw.
TEST(CollectDirector, LevelTwoDrawsItsHazards) {
    LevelScene s(level(2));
    hp::Engine& e = s.start();
    s.w.frames(1);
    s.startGame();
    const double t0 = e.time();
    std::vector<double> hazardTimes;
    int seen = 0;
    while (e.time() < t0 + 300) {
        s.w.frames(1);
        const int now =
            countNamed(s.w.scene(), "T_snakePrefab") + countNamed(s.w.scene(), "T_beePrefab");
        // One entry per new hazard; two in the same frame would give a gap of 0 and fail the
        // spacing check below.
        for (; seen < now; ++seen)
            hazardTimes.push_back(e.time() - t0);
    }
    // At most 100 draws, as each takes slightly more than 3 s, so about 25 snakes and 25 bees are
    // expected. Integer division makes the limits 12 and 37, both excluded, which leaves room for
    // the spread of a random draw.
    const int draws = 300 / 3;
    const int snakes = countNamed(s.w.scene(), "T_snakePrefab");
    const int bees = countNamed(s.w.scene(), "T_beePrefab");
    EXPECT_GT(snakes, draws / 8);
    EXPECT_LT(snakes, draws * 3 / 8);
    EXPECT_GT(bees, draws / 8);
    EXPECT_LT(bees, draws * 3 / 8);
    ASSERT_FALSE(hazardTimes.empty());
    EXPECT_GT(hazardTimes.front(), 3.0);
    // A draw that yields nothing makes the gap longer, so only a lower limit can be checked.
    for (std::size_t i = 1; i < hazardTimes.size(); ++i)
        EXPECT_GT(hazardTimes[i] - hazardTimes[i - 1], 3.0) << "hazards closer than a draw apart";
}

TEST(CollectDirector, LevelSeventeenRecordsTheObstacleKindItSpawned) {
    LevelScene s(level(17));
    hp::Engine& e = s.start();
    s.w.frames(1);
    s.startGame();
    auto& director = s.w.behaviour<GMLevel17>("Director");
    std::set<int> kinds;
    int seen = 0;
    const double t0 = e.time();
    // The row is due at 7, 14 and so on up to 210, which makes 30 spawns. The extra half second
    // lets the last one appear and stays well short of the next at 217.
    while (e.time() < t0 + 7 * 30 + 0.5) {
        s.w.frames(1);
        std::vector<hp::GameObject*> obstacles = s.spawnedObjects(level(17).rows[2]);
        if (static_cast<int>(obstacles.size()) == seen) continue;
        seen = static_cast<int>(obstacles.size());
        // The newest obstacle is the kind the prompt will show.
        hp::GameObject* newest = nullptr;
        // Keeps the last match, relying on objects() to list them in order of creation. rfind with
        // position 0 tests for a prefix.
        for (auto& o : s.w.scene().objects())
            if (!o->isDestroyed() && o->name().rfind("T_Obs", 0) == 0) newest = o.get();
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest->name(), "T_Obs" + std::to_string(director.z));
        kinds.insert(director.z);
    }
    EXPECT_EQ(seen, 30);
    // The scene offers four kinds, so this says both that the first three all came up and that the
    // fourth was never picked.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

} // namespace
