/*
 * Checks what happens when the player meets each kind of trigger object. Level::touch moves one
 * onto her and runs frames until the next physics step, after which the tests read health, sprite
 * tint, coin counters and panels. The coin counters are static and outlive a Level, so tests set
 * them first or compare with a saved value. The timed tests also rely on the flash following the
 * engine's clock, which a pause stops.
 */
#include "PlayerScene.h"

#include "levels/GMLevel1.h"
#include "player/PlayerHealth.h"
#include "player/Shulo_Trigger.h"
#include "shell/GameManagerSingleton.h"
#include "shell/PauseMenu.h"

#include <gtest/gtest.h>

#include <limits>

using game::GameManagerSingleton;
using game::GMLevel1;
using game::PlayerHealth;
using game::Shulo_Trigger;
using player_test::Level;

namespace {

// The tint a hit gives under reducedFlashing: halfway from white to full red.
const hp::Color kHalfRed{1, 0.5f, 0.5f, 1};

// Needs a PlayerHealth on the player, so the case without one does not call it.
float healthOf(Level& l) {
    return l.w.behaviour<PlayerHealth>("Player").HealthAmount;
}
// Refers to the live tint, which changes as frames run. It also needs a sprite, so the case
// without one leaves it alone.
const hp::Color& tintOf(Level& l) {
    return l.player().sprite()->tint;
}

TEST(Shulo_Trigger, EachTagHasItsOwnEffect) {
    struct Case {
        const char* tag;
        float before, after;
        bool flashes, removed;
    };
    // Damage is subtracted: 1 becomes 0.95, 0.9 or 0. A heart sets the bar to 1 whatever it held,
    // even -0.2, and is used up on a full bar too. Only the heart disappears, and only LevelEnd
    // opens the panel. Coins have their own test below.
    for (Case c : {Case{"Obstacle", 1, 0.95f, true, false}, Case{"Enemy", 1, 0.9f, true, false},
                   Case{"KillPlatform", 1, 0.0f, true, false}, Case{"Health", 0.3f, 1, false, true},
                   Case{"Health", 1, 1, false, true}, Case{"Health", -0.2f, 1, false, true},
                   Case{"LevelEnd", 0.5f, 0.5f, false, false}}) {
        SCOPED_TRACE(std::string(c.tag) + " from " + std::to_string(c.before));
        Level l;
        const int coins = GMLevel1::coinCounter;
        l.w.behaviour<PlayerHealth>("Player").HealthAmount = c.before;
        l.touch(c.tag);
        EXPECT_FLOAT_EQ(healthOf(l), c.after);
        // Read straight after the touch, while the flash is still on.
        EXPECT_EQ(tintOf(l), c.flashes ? hp::Color::red() : hp::Color::white());
        EXPECT_EQ(l.gone(c.tag), c.removed);
        EXPECT_EQ(l.w.object("Canvas/LevelEndPanel").activeSelf(),
                  std::string(c.tag) == "LevelEnd");
        EXPECT_EQ(GMLevel1::coinCounter, coins);
    }
}

TEST(Shulo_Trigger, ACoinCountsOnceInBothCountersAndShowsItsEffectWhereThePlayerIs) {
    for (bool withEffect : {true, false}) {
        SCOPED_TRACE(withEffect ? "with effect" : "no effect template");
        Level l;
        if (!withEffect) l.w.behaviour<Shulo_Trigger>("Player").particleSystem = {};
        GMLevel1::coinCounter = 5;
        GameManagerSingleton::coinsSell = 100;
        l.player().setPosition(hp::Vec2{3, 2});
        // The coin lands at (3.5, 2.8), overlapping the player but off her centre. An effect found
        // at (3, 2) is therefore placed by her position and not by the coin's.
        l.touch("Coin", {0.5f, 0.8f});
        EXPECT_EQ(GMLevel1::coinCounter, 6);
        EXPECT_EQ(GameManagerSingleton::coinsSell, 101);
        EXPECT_TRUE(l.gone("Coin"));
        hp::GameObject* effect = l.w.tryObject("Sparkle");
        ASSERT_EQ(effect != nullptr, withEffect);
        if (effect) {
            EXPECT_EQ(effect->position().xy(), (hp::Vec2{3, 2}));
        }
        EXPECT_FLOAT_EQ(healthOf(l), 1);
        // A further second shows that the coin is not counted again.
        l.w.seconds(1);
        EXPECT_EQ(GMLevel1::coinCounter, 6);
    }
}

TEST(Shulo_Trigger, AFullPurseStaysFullInsteadOfOverflowing) {
    Level l;
    // One more coin would overflow a signed int, which is undefined behaviour, so the counter has
    // to stay at its maximum.
    GameManagerSingleton::coinsSell = std::numeric_limits<int>::max();
    l.touch("Coin");
    EXPECT_EQ(GameManagerSingleton::coinsSell, std::numeric_limits<int>::max());
}

TEST(Shulo_Trigger, OnlyTheValueOneSwitchesTheHandlerOn) {
    for (int value : {0, 2, -1}) {
        SCOPED_TRACE(value);
        Level l;
        l.w.behaviour<Shulo_Trigger>("Player").i = value;
        const int coins = GMLevel1::coinCounter, bank = GameManagerSingleton::coinsSell;
        // Half full, so that both damage and a heart would show. From a full bar a heart would
        // change nothing.
        l.w.behaviour<PlayerHealth>("Player").HealthAmount = 0.5f;
        for (const char* tag : Level::kThings)
            l.touch(tag);
        l.w.frames(2);
        EXPECT_FLOAT_EQ(healthOf(l), 0.5f);
        EXPECT_EQ(tintOf(l), hp::Color::white());
        EXPECT_EQ(GMLevel1::coinCounter, coins);
        EXPECT_EQ(GameManagerSingleton::coinsSell, bank);
        for (const char* tag : Level::kThings)
            EXPECT_FALSE(l.gone(tag)) << tag;
        EXPECT_FALSE(l.w.object("Canvas/LevelEndPanel").activeSelf());
        EXPECT_EQ(l.w.tryObject("Sparkle"), nullptr);
    }
}

TEST(Shulo_Trigger, ContactsCountOncePerEntry) {
    Level l;
    l.touch("Enemy");
    l.w.seconds(1); // staying in contact costs nothing more
    EXPECT_FLOAT_EQ(healthOf(l), 0.9f);
    // Moves the enemy 50 units up, which ends the contact. The next touch is then a new entry and
    // costs another 0.1.
    l.leave("Enemy");
    l.touch("Enemy");
    EXPECT_FLOAT_EQ(healthOf(l), 0.8f);

    l.touch("LevelEnd");
    hp::GameObject& panel = l.w.object("Canvas/LevelEndPanel");
    EXPECT_TRUE(panel.activeSelf());
    // Hidden by hand while she still stands in the trigger. Staying there must not open the panel
    // again; only leaving and coming back does.
    panel.setActive(false);
    l.w.seconds(1);
    EXPECT_FALSE(panel.activeSelf());
    l.leave("LevelEnd");
    l.touch("LevelEnd");
    EXPECT_TRUE(panel.activeSelf());
}

// Once the level end has shown the level is won: what runs on behind the panel (a
// creature, the river) costs nothing, and the game-over panel never covers the way on.
TEST(Shulo_Trigger, NothingHurtsHerAfterTheLevelEnd) {
    for (const char* harm : {"Enemy", "Obstacle", "KillPlatform"}) {
        SCOPED_TRACE(harm);
        Level l;
        // So little is left that any of the three harms would end the run if it still counted.
        l.w.behaviour<PlayerHealth>("Player").HealthAmount = 0.05f;
        l.touch("LevelEnd");
        l.touch(harm);
        l.w.seconds(1);
        EXPECT_FLOAT_EQ(healthOf(l), 0.05f);
        EXPECT_EQ(tintOf(l), hp::Color::white());
        EXPECT_TRUE(l.w.object("Canvas/LevelEndPanel").activeSelf());
        EXPECT_FALSE(l.w.object("Canvas/GameOverPanel").activeSelf());
        // Even a bar emptied some other way no longer ends the run.
        l.w.behaviour<PlayerHealth>("Player").HealthAmount = 0;
        l.w.seconds(1);
        EXPECT_FALSE(l.w.object("Canvas/GameOverPanel").activeSelf());
    }
}

TEST(Shulo_Trigger, EveryHitFlashesForItsOwnTimeAndEndsWhite) {
    Level l;
    l.player().sprite()->tint = {0.2f, 0.6f, 1, 1}; // whatever the level gave it
    l.touch("Enemy");
    // Each hit's time is kept so that its flash can be followed separately. The second comes at
    // least 0.1 s after the first.
    const double first = l.w.engine().time();
    EXPECT_EQ(tintOf(l), hp::Color::red());
    l.w.seconds(0.1);
    l.touch("Obstacle");
    const double second = l.w.engine().time();
    // Runs whole frames, so it can overshoot by up to one, about 0.017 s. The checks at 0.15 and
    // 0.22 s leave room for that on either side of a 0.2 s flash.
    auto until = [&](double t) {
        while (l.w.engine().time() < t)
            l.w.frames(1);
    };
    until(first + 0.15);
    EXPECT_EQ(tintOf(l), hp::Color::red());
    // The first flash ends on time although the second hit is more recent.
    until(first + 0.22);
    // Makes sure the second flash would still have time to run, so the white below comes from the
    // first one ending.
    ASSERT_LT(l.w.engine().time(), second + 0.2);
    // The tint goes to white, not back to the blue it had before the hits.
    EXPECT_EQ(tintOf(l), hp::Color::white());
    until(second + 0.22);
    EXPECT_EQ(tintOf(l), hp::Color::white());
    // 1 less 0.1 for the enemy and 0.05 for the obstacle.
    EXPECT_NEAR(healthOf(l), 0.85f, 1e-6f);
}

TEST(Shulo_Trigger, APauseHoldsTheFlashAndReducedFlashingHalvesIt) {
    Level l;
    l.w.engine().services().preferences().reducedFlashing = true;
    l.touch("Obstacle");
    EXPECT_EQ(tintOf(l), kHalfRed);
    l.w.behaviour<game::PauseMenu>("Canvas").PausePlease();
    // Two seconds is far longer than a flash, but with the time scale at 0 its timer stands still
    // and the tint stays.
    l.w.seconds(2);
    ASSERT_EQ(l.w.engine().timeScale(), 0);
    EXPECT_EQ(tintOf(l), kHalfRed);
    l.w.behaviour<game::PauseMenu>("Canvas").ResumePlease();
    // Longer than a whole flash, so whatever was left of it has run out.
    l.w.seconds(0.25);
    EXPECT_EQ(tintOf(l), hp::Color::white());
}

TEST(Shulo_Trigger, MissingPartsLeaveOnlyTheirOwnStepUndone) {
    {
        SCOPED_TRACE("no PlayerHealth");
        // Without health to act on, the obstacle gives no flash and the heart is not used up,
        // while the coin still counts and goes.
        Level l(R"({"type": "Shulo_Trigger"})");
        const int coins = GMLevel1::coinCounter;
        for (const char* tag : {"Obstacle", "Health", "Coin"})
            l.touch(tag);
        EXPECT_FALSE(l.gone("Health"));
        EXPECT_EQ(tintOf(l), hp::Color::white());
        EXPECT_EQ(GMLevel1::coinCounter, coins + 1);
        EXPECT_TRUE(l.gone("Coin"));
    }
    {
        SCOPED_TRACE("no sprite");
        // The last argument replaces the whole player object, so the empty behaviour list is not
        // used.
        Level l("", "", true,
                R"({"name": "Player", "tag": "Player", "body": {}, "collider": {"size": [1, 2]},
                    "behaviours": [{"type": "PlayerHealth"}, {"type": "Shulo_Trigger"}]})");
        l.touch("Enemy");
        EXPECT_FLOAT_EQ(healthOf(l), 0.9f);
    }
    {
        SCOPED_TRACE("no Canvas");
        Level l(R"({"type": "PlayerHealth"}, {"type": "Shulo_Trigger"})", "", false);
        l.touch("LevelEnd");
        l.touch("Obstacle");
        // With no Canvas to show the level end, the level does not count as won, and the obstacle
        // still takes its 0.05.
        EXPECT_FLOAT_EQ(healthOf(l), 0.95f);
    }
}

} // namespace
