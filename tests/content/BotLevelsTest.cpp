#include "ShippedGame.h"
#include "TestWorld.h"

#include "bot/Bot.h"
#include "platform/Log.h"
#include "platform/SavedInts.h"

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
    {2},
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

TEST(BotLevels, EachLevelIsFinishedInAtLeastFourOfFiveSeedsWithinSixMinutes) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (const LevelRow& row : kLevels) {
        int finished = 0;
        for (std::uint32_t seed = 1; seed <= 5; ++seed) {
            const LevelRun r = play(game, row, seed);
            EXPECT_EQ(r.warnings, 0)
                << "level " << row.level << ", seed " << seed << ": " << r.firstWarning;
            std::cout << "level " << row.level << " seed " << seed << ": "
                      << (r.finished ? "finished" : "not finished") << " in "
                      << r.result.gameSeconds << " s, " << r.result.hits << " hits, "
                      << r.result.items << " items, " << r.result.coins << " coins, "
                      << r.result.restarts << " restarts\n";
            if (r.finished) ++finished;
        }
        EXPECT_GE(finished, 4) << "level " << row.level;
    }
}

} // namespace
