/*
 * Places a pickup and a tagged visitor in a small world, moves the visitor onto the pickup, then
 * checks which counters rose, whether the pickup left and whether its effect appeared. The
 * counters are static members of the level directors and outlast a world, so tests compare with a
 * snapshot taken after start, not with zero. Most level items share one table, and each row gets
 * its own world. Frames must run after a move, since contacts are noticed only as the world steps.
 * Coins have their own tests because they answer to a different tag.
 */
#include "TestWorld.h"

#include "levels/GMLevel1.h"
#include "levels/LevelDirectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using testing_support::TestWorld;

namespace {

// Every counter a pickup might touch, in a fixed order.
std::vector<double> counters() {
    // The order must match Index, which names positions in this list. The first three need the
    // casts because an int variable in a braced list of doubles is a narrowing conversion and
    // would not compile.
    return {double(GMLevel1::coinCounter),
            double(GMLevel2::mangoCount),
            double(GMLevel3::waterFruitCount),
            GMLevel4::mashroomCount,
            GMLevel5::musterdCount,
            GMLevel6::pumpkinCount,
            GMLevel7::tealeave,
            GMLevel8::eggCount,
            GMLevel9::firefruitCount,
            GMLevel10::soapCount,
            GMLevel11::HoneyCount,
            GMLevel12::SandeshCount,
            GMLevel13::GrassCount,
            GMLevel14::NutCount,
            GMLevel15::BananaCount,
            GMLevel16::ShovelCount,
            GMLevel17::HoneyCount,
            GMLevel18::HoneyCount};
}
// Positions in the list from counters(), from 0 for Coin1 to 17 for L18. A counter added to one
// must be added to the other at the same place, or the table below checks the wrong totals.
enum Index { Coin1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12, L13, L14, L15, L16, L17, L18 };

// `raised` holds the Index of every counter one touch adds to. `collected` says whether the item
// removes itself and shows an effect; when false, it stays in the scene and is given no effect
// field.
struct Item {
    const char* type;
    std::vector<int> raised;
    bool collected;
};

// The fire fruit and the grass each raise two counters on every touch, whichever level is being
// played. The mango is the one row that is not collected.
const Item kItems[] = {
    {"MangoCollisionScript", {L2}, false},   {"WaterFruitCollisionScript", {L3}, true},
    {"MashroomCollisionScript", {L4}, true}, {"MusterdCollisionScript", {L5}, true},
    {"PumpkinCollisionDetect", {L6}, true},  {"TeaLeafCollisionScript", {L7}, true},
    {"EggCollisionScript", {L8}, true},      {"FireFruitCollision", {L9, L17}, true},
    {"SoapCollision", {L10}, true},          {"HoneyFruitCollisionScript", {L11}, true},
    {"SandeshCollisionScript", {L12}, true}, {"GrassCollisionScript", {L13, L18}, true},
    {"NutTriggerScript", {L14}, true},       {"BananaCollisionScript", {L15}, true},
    {"ShovelTriggerScript", {L16}, true},
};

const char* kSparkle = R"({"name": "Sparkle", "particles": {"count": 8}})";

// An item at (2, 0) and a visitor with the given tag far to its left.
std::string itemScene(const std::string& behaviour, const std::string& visitorTag) {
    // `behaviour` is a complete JSON object, not a type name, so callers can add fields to it. The
    // visitor starts 7 units from the item, so nothing touches until a test moves it.
    return R"([{"name": "Item", "tag": "Pickup", "position": [2, 0, 0], "collider": {"trigger": true},
                "behaviours": [)" +
           behaviour + R"(]},
               {"name": "Visitor", "tag": ")" +
           visitorTag + R"(", "position": [-5, 0, 0], "collider": {}}])";
}

// The move is a jump, so nothing is met on the way. The frames after it give the contact, the
// item's hook and its removal time to happen.
void enter(TestWorld& w) {
    w.object("Visitor").setPosition(hp::Vec3{2, 0, 0});
    w.frames(3);
}
void leave(TestWorld& w) {
    w.object("Visitor").setPosition(hp::Vec3{-5, 0, 0});
    w.frames(3);
}

// The counters as they should read once the player has touched one `item`.
std::vector<double> countersAfterOne(const Item& item) {
    // Reads the live counters, so it must be called before the visitor enters. For the fire fruit,
    // the entries L9 and L17 each come out one higher and the other sixteen stay as they are.
    std::vector<double> expected = counters();
    for (int i : item.raised)
        expected[i] += 1;
    return expected;
}

// Leaves the effect out for the mango, whose class has no ParticleSystem field to receive it.
std::string withEffect(const Item& item) {
    return std::string(R"({"type": ")") + item.type + "\"" +
           (item.collected ? R"(, "ParticleSystem": "Sparkle"})" : "}");
}

} // namespace

// Comparing the whole list, not just the expected counter, also catches an item that raises
// another level's total.
TEST(LevelItem, EachRaisesExactlyItsCountersShowsItsEffectAndLeaves) {
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.type);
        TestWorld w;
        w.addTemplate("Sparkle", kSparkle);
        w.addScene(itemScene(withEffect(item), "Player"));
        w.start();
        w.frames(2);
        const std::vector<double> expected = countersAfterOne(item);

        enter(w);
        EXPECT_EQ(counters(), expected);
        hp::GameObject* effect = w.scene().find("Sparkle");
        if (item.collected) {
            EXPECT_EQ(w.scene().find("Item"), nullptr);
            // Stops the test here when no effect was spawned, because the next line dereferences
            // it.
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->position().xy(), (hp::Vec2{2, 0}));
        } else {
            EXPECT_NE(w.scene().find("Item"), nullptr) << "the mango stays";
            EXPECT_EQ(effect, nullptr);
        }
    }
}

// Fifteen items with three tags make 45 worlds. "MyPlayer" is among the refused tags although it
// is the very tag a coin accepts, so the two kinds of pickup must not share one check.
TEST(LevelItem, AnyoneButThePlayerPassesThroughWithoutEffect) {
    for (const Item& item : kItems) {
        for (const char* tag : {"Enemy", "MyPlayer", "Untagged"}) {
            SCOPED_TRACE(std::string(item.type) + " / " + tag);
            TestWorld w;
            w.addTemplate("Sparkle", kSparkle);
            w.addScene(itemScene(withEffect(item), tag));
            w.start();
            w.frames(2);
            const std::vector<double> before = counters();
            enter(w);
            EXPECT_EQ(counters(), before);
            EXPECT_NE(w.scene().find("Item"), nullptr);
        }
    }
}

// The visitor steps out in between, which makes the second touch a new entry; the total rises by 2
// because the mango is still there to be met again.
TEST(LevelItem, TheMangoCountsEveryEntryAndHasNoEffectField) {
    TestWorld w;
    w.addScene(itemScene(R"({"type": "MangoCollisionScript"})", "Player"));
    w.start();
    const int before = GMLevel2::mangoCount;
    enter(w);
    leave(w);
    enter(w);
    EXPECT_EQ(GMLevel2::mangoCount, before + 2);
    EXPECT_EQ(w.registry().find("MangoCollisionScript")->field("ParticleSystem"), nullptr);
    EXPECT_NE(w.registry().find("MashroomCollisionScript")->field("ParticleSystem"), nullptr);
}

// The effect is optional: leaving ParticleSystem unset must stop neither the count nor the
// removal.
TEST(LevelItem, WithoutAnEffectTheItemIsStillCountedAndRemoved) {
    TestWorld w;
    w.addScene(itemScene(R"({"type": "EggCollisionScript"})", "Player"));
    w.start();
    const float before = GMLevel8::eggCount;
    enter(w);
    EXPECT_EQ(GMLevel8::eggCount, before + 1);
    EXPECT_EQ(w.scene().find("Item"), nullptr);
}

// The reverse of the level items: "MyPlayer" collects and "Player" does not. A visitor that is
// refused must leave the count, the coin and the effect untouched.
TEST(Coin, CollectsItselfOnlyForMyPlayer) {
    struct Case {
        const char* tag;
        bool collects;
    };
    for (const Case& c : {Case{"MyPlayer", true}, Case{"Player", false}, Case{"Enemy", false}}) {
        SCOPED_TRACE(c.tag);
        TestWorld w;
        w.addTemplate("Sparkle", kSparkle);
        w.addScene(
            itemScene(R"({"type": "CoinTriggerScript", "ParticleSystem": "Sparkle"})", c.tag));
        w.start();
        w.frames(1);
        const int before = GMLevel1::coinCounter;
        enter(w);
        EXPECT_EQ(GMLevel1::coinCounter, before + (c.collects ? 1 : 0));
        EXPECT_EQ(w.scene().find("Item") == nullptr, c.collects);
        hp::GameObject* effect = w.scene().find("Sparkle");
        EXPECT_EQ(effect != nullptr, c.collects);
        if (effect) {
            EXPECT_EQ(effect->position().xy(), (hp::Vec2{2, 0}));
        }
    }
}

// Both collectors overlap the coin from the start, one 0.2 above its centre and one 0.2 below, so
// it can be told of two entries before it is gone. It must act on the first alone, giving one more
// and not two.
TEST(Coin, TwoCollectorsAtOnceCountItOnce) {
    TestWorld w;
    w.addScene(R"([{"name": "Coin", "position": [0, 0, 0], "collider": {"trigger": true},
                    "behaviours": [{"type": "CoinTriggerScript"}]},
                   {"name": "A", "tag": "MyPlayer", "position": [0, 0.2, 0], "collider": {}},
                   {"name": "B", "tag": "MyPlayer", "position": [0, -0.2, 0], "collider": {}}])");
    w.start();
    // Read before any frame runs, because the first one may already count the coin.
    const int before = GMLevel1::coinCounter;
    w.frames(5);
    EXPECT_EQ(GMLevel1::coinCounter, before + 1);
    EXPECT_EQ(w.scene().find("Coin"), nullptr);
}

// An item removes itself in its own hook; the player's movement still hears it and plays
// its coin sound, and the item is counted once.
TEST(LevelItem, ThePlayerHearsEveryItemItTouchesEvenThoughTheItemLeaves) {
    for (const Item& item : kItems) {
        SCOPED_TRACE(item.type);
        TestWorld w;
        w.addTemplate("Sparkle", kSparkle);
        std::string scene = itemScene(withEffect(item), "Player");
        // Swaps the visitor's ending for one with audio and a movement behaviour. The 15 is the
        // length of the text searched for. The item's collider has a trigger entry inside its
        // braces, so only the visitor matches.
        scene.replace(scene.find(R"("collider": {}})"), 15,
                      R"("collider": {}, "audio": true,
                  "behaviours": [{"type": "PlayerMovement1", "CoinSound": "coin"}]})");
        w.addScene(scene);
        w.start();
        w.frames(2);
        const std::vector<double> expected = countersAfterOne(item);
        enter(w);
        EXPECT_EQ(counters(), expected);
        // Exactly one sound is expected, so neither a missed item nor one heard twice would pass.
        EXPECT_EQ(w.engine().services().audio().played(), std::vector<std::string>{"coin"});
    }
}

// The coin's own script adds one and the Shulo_Trigger on the girl adds another, so a single touch
// gives 2. The coin's guard against a second collector does not cover a counter raised by someone
// else's script.
TEST(Coin, ACoinSetUpBothWaysIsCountedByBoth) {
    TestWorld w;
    w.addScene(
        R"([{"name": "Coin", "tag": "Coin", "position": [0, 0, 0], "collider": {"trigger": true},
                    "behaviours": [{"type": "CoinTriggerScript"}]},
                   {"name": "Girl", "tag": "MyPlayer", "position": [-5, 0, 0], "collider": {},
                    "behaviours": [{"type": "Shulo_Trigger"}]}])");
    w.start();
    w.frames(2);
    const int before = GMLevel1::coinCounter;
    w.object("Girl").setPosition(hp::Vec3{0, 0, 0});
    w.frames(3);
    EXPECT_EQ(GMLevel1::coinCounter, before + 2);
    EXPECT_EQ(w.scene().find("Coin"), nullptr);
}

// At speed 2, half a second moves x from 0 to -1, while y and z must stay exactly as they were. A
// further second at time scale 0 must add nothing; with real time it would reach -3. The tolerance
// on x allows for rounding over many small steps.
TEST(Drift, CoinsAndHeartsDriftLeftInGameTimeOnly) {
    for (const char* type : {"CoinMover", "HeartMover"}) {
        SCOPED_TRACE(type);
        TestWorld w;
        w.addScene(
            std::string(R"([{"name": "P", "position": [0, 1, 2], "behaviours": [{"type": ")") +
            type + R"(", "SpeedOfMovement": 2}]}])");
        w.start();
        w.seconds(0.5);
        EXPECT_NEAR(w.object("P").position().x, -1, 1e-3);
        EXPECT_EQ(w.object("P").position().y, 1);
        EXPECT_EQ(w.object("P").position().z, 2);
        w.engine().setTimeScale(0);
        w.seconds(1);
        EXPECT_NEAR(w.object("P").position().x, -1, 1e-3);
    }
}
