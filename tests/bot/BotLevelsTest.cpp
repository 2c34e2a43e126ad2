#include "ShippedGame.h"
#include "TestWorld.h"

#include "bot/Bot.h"
#include "platform/base/Log.h"
#include "platform/base/SavedInts.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLimit = 6 * 60; // six minutes of game time

// One row per level the bot must finish: the level, and how it answers prompts.
struct LevelRow {
    int level;
    bool yes = true;
};

const LevelRow kLevels[] = {
    {2},         // the mango grove
    {3},         // the river
    {4},         // the mushroom wood
    {5},         // the mustard field
    {6},         // the pumpkin patch
    {7},         // the tea garden
    {8},         // the farmyard
    {9},         // the fire-fruit hills
    {10},        // the washing pond
    {11},        // the bee hills
    {12},        // the sweet market
    {13},        // the meadow
    {14},        // the nut forest
    {15},        // the cow's question: Yes
    {16},        // the quarry
    {17},        // Old Bear's toll: Yes, each time
    {18, false}, // the horse's question: No
};

struct LevelRun {
    bool finished = false;
    bot::LevelResult result;
    int warnings = 0;
    std::string firstWarning;
};

// As a player who has reached the level: the level select, the level's button, then play
// until its end panel. A game over restarts the same level, as Restart does.
LevelRun play(shipped::Game& game, const LevelRow& row, std::uint32_t seed) {
    testing_support::LogCapture log;
    hp::Log::resetCounts();
    hp::Engine& engine = game.start(4, seed);
    engine.saved().set("LevelNo", row.level);
    bot::BotOptions options;
    options.seed = seed;
    options.pressNext = false;
    options.chooseLevel = row.level;
    options.answer = [&](int, const std::string&) { return row.yes; };
    bot::Bot player(engine, options);
    LevelRun run;
    double gameStart = -1;
    for (int frame = 0; !player.atLevelEnd(); ++frame) {
        if (gameStart < 0 && engine.sceneIndex() == row.level + 5) gameStart = engine.time();
        if (gameStart >= 0 && engine.time() - gameStart > kLimit) break;
        if (frame * kFrame > 3 * kLimit) break; // frozen for ever: a fault of its own
        player.step(frame * kFrame);
        engine.frame(kFrame);
    }
    run.finished = player.atLevelEnd() && engine.sceneIndex() == row.level + 5;
    if (!player.finished().empty()) run.result = player.finished().back();
    run.result.restarts = player.restarts();
    run.warnings = hp::Log::warningCount();
    if (!log.lines().empty()) run.firstWarning = log.lines()[0];
    return run;
}

// One test per level, so that the levels play side by side.
class BotLevel : public testing::TestWithParam<LevelRow> {};

TEST_P(BotLevel, IsFinishedInAtLeastFourOfFiveSeedsWithinSixMinutes) {
    const LevelRow& row = GetParam();
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    int finished = 0;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        const LevelRun r = play(game, row, seed);
        EXPECT_EQ(r.warnings, 0) << "level " << row.level << ", seed " << seed << ": "
                                 << r.firstWarning;
        std::cout << "level " << row.level << " seed " << seed << ": "
                  << (r.finished ? "finished" : "not finished") << " in " << r.result.gameSeconds
                  << " s, " << r.result.hits << " hits, " << r.result.items << " items, "
                  << r.result.coins << " coins, " << r.result.restarts << " restarts\n";
        if (r.finished) ++finished;
    }
    EXPECT_GE(finished, 4) << "level " << row.level;
}

INSTANTIATE_TEST_SUITE_P(Shipped, BotLevel, testing::ValuesIn(kLevels), [](const auto& param) {
    return "Level" + std::to_string(param.param.level);
});

// The last level the chain below plays to its end panel; raised as levels are built.
constexpr int kChainTo = 9;

// One player, one save: from the main menu through level 1, each Next, to the end panel of
// level kChainTo; after quitting, the level select shows those levels and the next open.
TEST(BotLevels, PlaysFromLevelOneThroughEachNextOnOneSaveAndTheLevelSelectShowsThemOpen) {
    testing_support::TempDir dir;
    const auto save = dir.path() / "save.json";
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    testing_support::LogCapture log;
    hp::Log::resetCounts();
    hp::Engine& engine = game.start(0, 3, save);
    bot::Bot player(engine, 3);
    const double limit = kChainTo * kLimit;
    for (int frame = 0; frame * kFrame < limit; ++frame) {
        const auto& done = player.finished();
        if (!done.empty() && done.back().scene == kChainTo + 5) break;
        ASSERT_FALSE(player.stuck()) << "stuck in scene " << engine.sceneIndex();
        player.step(frame * kFrame);
        engine.frame(kFrame);
    }
    ASSERT_FALSE(player.finished().empty());
    EXPECT_EQ(player.finished().back().scene, kChainTo + 5);
    for (std::size_t i = 0; i < player.finished().size(); ++i)
        EXPECT_EQ(player.finished()[i].scene, static_cast<int>(i) + 6) << "levels in order";
    EXPECT_EQ(hp::Log::warningCount(), 0) << (log.lines().empty() ? "" : log.lines()[0]);
    // Next unlocks the level after, then opens it.
    engine.input().click(*game.find("Play/LevelEnd/Card/Next"));
    engine.runSeconds(2.5);
    EXPECT_EQ(engine.sceneIndex(), kChainTo + 6);
    game.quit();

    hp::Engine& again = game.start(4, 1, save);
    again.runFrames(2);
    for (int n = 1; n <= kChainTo + 1; ++n) {
        EXPECT_TRUE(game.find("Canvas/Level" + std::to_string(n))->activeSelf()) << n;
        EXPECT_FALSE(game.find("Canvas/Lock" + std::to_string(n))->activeSelf()) << n;
    }
    EXPECT_FALSE(game.find("Canvas/Level" + std::to_string(kChainTo + 2))->activeSelf());
}

} // namespace
