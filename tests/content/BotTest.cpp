/*
 * Drives the real game with the bot at a fixed 60 frames per simulated second, so a run depends on
 * its seed and not on the machine's speed. Most tests share one helper that goes from the main
 * menu to level 1's end panel and leaves the engine in that state, so a test can read its hash,
 * save or panels afterwards. The scenery test has its own loop because it must inspect the scene
 * during play. The last test goes on from the end panel to a second start on the same save file.
 */
#include "bot/Bot.h"
#include "ShippedGame.h"
#include "TestWorld.h"

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SavedInts.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLimit = 5 * 60; // five minutes of game time

// Seconds are simulated, counted from the main menu. A run that times out has finished false and
// seconds near 300.
struct Outcome {
    bool finished = false;
    double seconds = 0;
    int restarts = 0;
};

// From the main menu: Play, then level 1 to its end panel.
Outcome playLevelOne(shipped::Game& game, std::uint32_t seed,
                     const std::filesystem::path& save = {}) {
    hp::Engine& engine = game.start(0, seed, save);
    bot::Bot player(engine, seed);
    Outcome out;
    // Declared outside the loop because the final count gives the elapsed time.
    int frame = 0;
    for (; frame * kFrame < kLimit && !player.atLevelEnd(); ++frame) {
        player.step(frame * kFrame);
        engine.frame(kFrame);
    }
    out.finished = player.atLevelEnd();
    out.seconds = frame * kFrame;
    out.restarts = player.restarts();
    return out;
}

TEST(Bot, FinishesLevelOneFromTheMainMenuInAtLeastFourOfFiveSeeds) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    int finished = 0;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        testing_support::LogCapture log;
        // The counts outlive a run: without this, one seed's warning would fail every later seed
        // too.
        hp::Log::resetCounts();
        const Outcome o = playLevelOne(game, seed);
        EXPECT_EQ(hp::Log::warningCount(), 0)
            << "seed " << seed << ": " << (log.lines().empty() ? "" : log.lines()[0]);
        std::cout << "seed " << seed << ": " << (o.finished ? "level end" : "not finished")
                  << " after " << o.seconds << " s, " << o.restarts << " restarts\n";
        if (o.finished) ++finished;
    }
    EXPECT_GE(finished, 4);
}

TEST(Bot, TheSameSeedPlaysTheSameGame) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    const Outcome first = playLevelOne(game, 4);
    // Taken before the second run, after which the engine holds that run's state instead.
    const std::uint64_t hash = game.engine().stateHash();
    const Outcome second = playLevelOne(game, 4);
    // Exact comparison is fine here: both are a frame count times the same constant.
    EXPECT_EQ(first.seconds, second.seconds);
    EXPECT_EQ(game.engine().stateHash(), hash);
}

// While the girl walks on, the path and the hills always fill the view, and what she has
// passed is cleared away: the scene holds about as many objects at the end as early on.
TEST(Bot, SceneryNeverRunsOutAndWhatHasPassedIsCleared) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    hp::Engine& engine = game.start(0, 3);
    bot::Bot player(engine, 3);
    std::size_t most = 0, early = 0;
    for (int frame = 0; frame * kFrame < kLimit && !player.atLevelEnd(); ++frame) {
        player.step(frame * kFrame);
        engine.frame(kFrame);
        // Skips the menu and loading scenes, then samples level 1 twice a second.
        if (engine.sceneIndex() != 6 || frame % 30 != 0) continue;
        hp::GameObject* cam = engine.scene()->mainCamera();
        // Half the view's width at 16:9: a half height of 4.5 gives 8. Multiplying first matters,
        // as 16 / 9 alone is the integer 1.
        const float cx = cam->position().x, half = cam->camera()->halfHeight * 16 / 9;
        for (const char* tag : {"Ground", "Background"}) {
            const auto pieces = engine.scene()->findAllWithTag(tag);
            for (float x = cx - half; x <= cx + half; x += 0.5f) {
                bool covered = false;
                for (hp::GameObject* p : pieces) {
                    const hp::Bounds b = p->spriteBounds();
                    covered = covered || (x >= b.min.x && x <= b.max.x);
                }
                ASSERT_TRUE(covered) << tag << " missing at x " << x << ", view centre " << cx;
            }
        }
        const std::size_t live = engine.scene()->liveCount();
        most = std::max(most, live);
        // Zero means not yet taken, so this keeps only the first sample past 30 s.
        if (early == 0 && engine.time() > 30) early = live;
    }
    ASSERT_TRUE(player.atLevelEnd());
    // With 120 objects early on, a peak of 159 passes and 160 fails.
    EXPECT_LT(most, early + 40) << "objects pile up: " << early << " after 30 s, " << most
                                << " at most";
}

TEST(Bot, NextOpensLevelTwoAndTheLevelSelectThenShowsItOpenAndTheCoinsStayInThePurse) {
    // Declared before the game, so it is destroyed after it and the save's folder outlasts the
    // game.
    testing_support::TempDir dir;
    const auto save = dir.path() / "save.json";
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    const Outcome o = playLevelOne(game, 2, save);
    ASSERT_TRUE(o.finished);
    hp::Engine& engine = game.engine();
    // Read before Next is clicked, to compare with the purse after the restart.
    const int coins = engine.saved().get("Coins");
    EXPECT_GE(coins, 12); // the bank holds every coin taken, the gorilla's one included
    EXPECT_EQ(game.find("Canvas/HUD/Bank/Amount")->ui()->text, std::to_string(coins));

    engine.input().click(*game.find("Play/LevelEnd/Card/Next"));
    engine.runSeconds(2.5);
    EXPECT_EQ(engine.sceneIndex(), 7); // level 2, through the loading screen
    EXPECT_EQ(engine.saved().get("LevelNo"), 2);
    game.quit();

    // Quit and start again: the level select shows level 2 open, the purse still full.
    hp::Engine& again = game.start(4, 1, save);
    again.runFrames(2);
    EXPECT_TRUE(game.find("Canvas/Level1")->activeSelf());
    EXPECT_TRUE(game.find("Canvas/Level2")->activeSelf());
    EXPECT_FALSE(game.find("Canvas/Lock2")->activeSelf());
    EXPECT_FALSE(game.find("Canvas/Level3")->activeSelf());
    EXPECT_TRUE(game.find("Canvas/Lock3")->activeSelf());
    again.input().click(*game.find("Canvas/Level1"));
    again.runSeconds(2.5);
    ASSERT_EQ(again.sceneIndex(), 6);
    // The level starts from the saved total, not from zero.
    EXPECT_EQ(game.find("Canvas/HUD/Bank/Amount")->ui()->text, std::to_string(coins));
}

} // namespace
