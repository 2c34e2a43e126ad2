/*
 * Checks how the player's health falls, refills and ends the run. Most tests build a Level, change
 * the health through a damage method, a touched trigger or the field itself, run a frame, and then
 * read the bar, the movement and the game-over panel. The frame matters, because the bar and the
 * end of the run are brought up to date as frames run, not inside the damage call. The last test
 * writes its own content to disk instead and looks at the diagnostics.
 */
#include "PlayerScene.h"

#include "game/Registration.h"
#include "platform/content/Diagnostics.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovement.h"
#include "player/PlayerMovement1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using game::PlayerHealth;
using game::PlayerMovement;
using player_test::Level;

namespace {

TEST(PlayerHealth, AFullBarTakesTwentyObstaclesOrTenEnemiesInFloatArithmetic) {
    // hit is a pointer to a member function, so one loop can run every kind of damage.
    // leftBeforeLast is the health expected one hit before the end: 19 obstacle hits of 0.05 leave
    // 0.05.
    struct Case {
        const char* name;
        void (PlayerHealth::*hit)();
        int hitsToEnd;
        float leftBeforeLast;
    };
    for (Case c :
         {Case{"obstacle 1", &PlayerHealth::Take_Damage_From_Level1_Obstacle, 20, 0.05f},
          Case{"obstacle 2", &PlayerHealth::Take_Damage_From_Level2_Obstacle, 20, 0.05f},
          Case{"enemy 1", &PlayerHealth::Take_Damage_From_Level1_Enemy, 10, 0.1f},
          Case{"enemy 2", &PlayerHealth::Take_Damage_From_Level2_Enemy, 10, 0.1f},
          Case{"kill platform", &PlayerHealth::Take_Damage_From_Level1_KillPlatform, 1, 1.0f}}) {
        SCOPED_TRACE(c.name);
        Level l;
        auto& health = l.w.behaviour<PlayerHealth>("Player");
        // Starts at 1 to stop one hit short: 19 hits for an obstacle, 9 for an enemy and none for
        // the kill platform, whose bar is still full at the first check.
        for (int n = 1; n < c.hitsToEnd; ++n)
            (health.*c.hit)();
        l.w.frames(1);
        EXPECT_NEAR(health.HealthAmount, c.leftBeforeLast, 1e-5f);
        EXPECT_GT(l.w.object("Canvas/HealthBar").ui()->fillAmount, 0);
        EXPECT_TRUE(l.w.behaviour<PlayerMovement>("Player").enabled());
        EXPECT_FALSE(l.w.object("Canvas/GameOverPanel").activeSelf());

        (health.*c.hit)();
        l.w.frames(1);
        // Repeated float subtraction need not land on exactly 0. The last hit must end at or below
        // it, since a tiny positive rest would keep the run alive, and the second bound allows
        // only rounding error.
        EXPECT_LE(health.HealthAmount, 0);
        EXPECT_GT(health.HealthAmount, -1e-5f);
        EXPECT_FALSE(l.w.behaviour<PlayerMovement>("Player").enabled());
        EXPECT_TRUE(l.w.object("Canvas/GameOverPanel").activeSelf());
    }
}

TEST(PlayerHealth, TheRunStaysOverEvenWhenAHeartRefillsTheBar) {
    Level l;
    auto& health = l.w.behaviour<PlayerHealth>("Player");
    auto& move = l.w.behaviour<PlayerMovement>("Player");
    hp::UiElement& bar = *l.w.object("Canvas/HealthBar").ui();
    hp::GameObject& panel = l.w.object("Canvas/GameOverPanel");
    health.HealthAmount = 0.05f;
    // Sets the walking flag before the run ends, so the checks below can tell a disabled movement
    // from one that was never walking.
    move.ForwardPressed();
    l.touch("Enemy");
    l.w.frames(1);
    // The enemy takes 0.1 from 0.05. The health itself goes below zero, while the bar's fill stops
    // at 0.
    EXPECT_NEAR(health.HealthAmount, -0.05f, 1e-6f);
    EXPECT_EQ(bar.fillAmount, 0);
    EXPECT_FALSE(move.enabled());
    EXPECT_TRUE(panel.activeSelf());
    // Switching the movement off leaves its walking flag for those who read it.
    EXPECT_TRUE(move.isWalking);

    l.touch("Health");
    l.w.frames(1);
    EXPECT_EQ(health.HealthAmount, 1);
    EXPECT_EQ(bar.fillAmount, 1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(move.enabled());
    // The walking flag is still set, so only the disabled movement keeps her in place for this
    // second.
    const float x = l.player().position().x;
    l.w.seconds(1);
    EXPECT_FLOAT_EQ(l.player().position().x, x);

    // Still over: the end of the run is applied again every frame while the bar is empty.
    health.HealthAmount = 0;
    // Both effects are undone by hand, and the next frame must bring both back.
    panel.setActive(false);
    move.setEnabled(true);
    l.w.frames(1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(move.enabled());
}

TEST(PlayerHealth, StartsFromTheAuthoredBarAndFindsThePanelByTag) {
    // No "gameover" key is given, and the Canvas panel that Level adds has no tag, so the panel
    // can only be found through the "GameOver" tag on Hud/Over. The bar's authored fill of 0.4
    // becomes the starting health.
    Level l(R"({"type": "PlayerMovement"}, {"type": "PlayerHealth", "HealthBar": "Hud/Bar"})",
            R"(, {"name": "Hud", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720]}, "children": [
                   {"name": "Bar", "ui": {"type": "image", "rect": [0, 0, 100, 10], "fill": 0.4}},
                   {"name": "Over", "tag": "GameOver", "ui": {"type": "panel", "rect": [0, 0, 1280, 720]}}]})");
    auto& health = l.w.behaviour<PlayerHealth>("Player");
    EXPECT_FLOAT_EQ(health.HealthAmount, 0.4f);
    hp::GameObject& over = l.w.object("Hud/Over");
    // The panel is authored visible, so it is hidden first. Otherwise the check after the hit
    // would pass without anything having shown it.
    over.setActive(false);
    health.Take_Damage_From_Level1_KillPlatform();
    l.w.frames(1);
    EXPECT_TRUE(over.activeSelf());
    EXPECT_FALSE(l.w.behaviour<PlayerMovement>("Player").enabled());
}

TEST(PlayerHealth, WithoutAPanelOrAMovementOnlyThePartThatExistsHappens) {
    {
        SCOPED_TRACE("no panel anywhere");
        // The last argument leaves out the Canvas, and with it both the health bar and the
        // game-over panel.
        Level l(R"({"type": "PlayerMovement"}, {"type": "PlayerHealth"})", "", false);
        auto& health = l.w.behaviour<PlayerHealth>("Player");
        EXPECT_EQ(health.HealthAmount, 1); // no bar: a full start
        health.Take_Damage_From_Level1_KillPlatform();
        l.w.frames(2);
        EXPECT_FALSE(l.w.behaviour<PlayerMovement>("Player").enabled());
    }
    {
        SCOPED_TRACE("standing controls");
        // The player carries PlayerMovement1 here, which the end of the run leaves switched on.
        Level l(R"({"type": "PlayerMovement1", "JumpSound": "jump"},
                  {"type": "PlayerHealth", "HealthBar": "Canvas/HealthBar", "gameover": "Canvas/GameOverPanel"})");
        l.w.behaviour<PlayerHealth>("Player").Take_Damage_From_Level1_KillPlatform();
        l.w.frames(2);
        EXPECT_TRUE(l.w.object("Canvas/GameOverPanel").activeSelf());
        // Behind the panel the player can still jump.
        auto& stand = l.w.behaviour<game::PlayerMovement1>("Player");
        EXPECT_TRUE(stand.enabled());
        stand.JumpPressed();
        // The jump sound shows that the behaviour still acts, not merely that it counts as
        // enabled.
        EXPECT_EQ(player_test::timesPlayed(l.w.engine(), "jump"), 1);
    }
}

} // namespace

namespace {

// The path leads to a real object of the wrong kind, a panel. Loading accepts it, and the fault
// appears only in checkAll, once an engine has been built on the content.
TEST(PlayerHealth, ABarThatIsNoImageIsALoadError) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "game.json") << R"({"scenes": ["scenes/level.json"]})";
    std::ofstream(dir.path() / "scenes/level.json") << "[" + player_test::playerObject(R"(
        {"type": "PlayerHealth", "HealthBar": "Hud/Frame"})") +
                                                           R"(,
        {"name": "Hud", "ui": {"type": "canvas"}, "children": [{"name": "Frame", "ui": {"type": "panel"}}]}])";
    hp::Registry registry;
    game::registerAll(registry);
    hp::Diagnostics d;
    auto content = hp::Content::load(dir.path(), registry, d);
    ASSERT_TRUE(content) << (d.empty() ? "" : d.items()[0].text());
    // The same diagnostics go on to checkAll, so they must be empty here for the single item
    // counted below to be its own.
    ASSERT_TRUE(d.empty()) << d.items()[0].text();
    hp::Engine engine(*content, registry);
    engine.checkAll(d);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d.items()[0].file, "scenes/level.json");
    EXPECT_NE(d.items()[0].where.find("Player"), std::string::npos) << d.items()[0].text();
    EXPECT_NE(d.items()[0].message.find("HealthBar: 'Hud/Frame' is not an image"),
              std::string::npos)
        << d.items()[0].text();
}

} // namespace
