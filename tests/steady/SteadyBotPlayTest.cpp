#include "ShippedGame.h"

#include "bot/Bot.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

extern "C" std::uint64_t hp_heap_allocations();

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettling = 60;         // a scene's first second, as --stats counts it
constexpr int kMostFrames = 60 * 600; // ten minutes of play: a bot that never finishes

struct Visit {
    bool finished = false;
    std::uint64_t steadyFrames = 0, allocations = 0;
    std::string firstAt;
};

// The bot chooses the level on the level select and plays it to its end panel; only the
// level's own frames after its first second count, each from the engine's frame alone.
Visit play(hp::Engine& engine, int level, std::uint32_t seed) {
    engine.openScene(4);
    engine.saved().set("LevelNo", level);
    bot::BotOptions options;
    options.seed = seed;
    options.pressNext = false;
    options.chooseLevel = level;
    bot::Bot player(engine, options);
    Visit visit;
    int inLevel = 0;
    for (int frame = 0; frame < kMostFrames && !player.atLevelEnd(); ++frame) {
        player.step(frame * kFrame);
        const std::uint64_t before = hp_heap_allocations();
        engine.frame(kFrame);
        const std::uint64_t made = hp_heap_allocations() - before;
        if (engine.sceneIndex() != level + 5) continue;
        if (++inLevel <= kSettling) continue;
        ++visit.steadyFrames;
        visit.allocations += made;
        if (made && visit.firstAt.empty())
            visit.firstAt = "frame " + std::to_string(inLevel) + " of the level";
    }
    visit.finished = player.atLevelEnd();
    return visit;
}

struct Row {
    int level;
    std::uint32_t seed;
};

class SteadyBotPlay : public testing::TestWithParam<Row> {};

// The first visit grows what the level needs: the kept copies of what it spawns, the room of
// the engine's lists. Played again on the same engine, no steady frame allocates, to the
// end panel: spawns, removals, contacts, creatures' turns, saves and the level's record.
TEST_P(SteadyBotPlay, ALevelPlayedAgainAllocatesNothingAfterItsFirstSecond) {
    const Row row = GetParam();
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    hp::Engine& engine = game.start(0, row.seed);
    const Visit first = play(engine, row.level, row.seed);
    ASSERT_TRUE(first.finished) << "level " << row.level;
    const Visit again = play(engine, row.level, row.seed);
    ASSERT_TRUE(again.finished) << "level " << row.level;
    EXPECT_GT(again.steadyFrames, 3000u);
    EXPECT_EQ(again.allocations, 0u) << "level " << row.level << ", first at " << again.firstAt;
}

// The creatures' level, the busiest farmyard, and the bees.
INSTANTIATE_TEST_SUITE_P(Shipped, SteadyBotPlay, testing::Values(Row{3, 1}, Row{8, 7}, Row{11, 1}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

} // namespace
