// What the bot costs per frame of play, one look and one decision: on the river's rafts
// (level 3, scene 8), among the farmyard's birds and worms (level 8, scene 13) and under
// the quarry's falling rocks (level 16, scene 21).

#include "ShippedGame.h"

#include "bot/Bot.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_BotStepInAStillLevel(benchmark::State& state) {
    constexpr float kFrame = 1.0f / 60.0f;
    shipped::Game game(HP_BENCH_CONTENT);
    const int scene = static_cast<int>(state.range(0));
    hp::Engine& engine = game.start(scene, 1);
    bot::Bot player(engine, 1);
    int frame = 0;
    // Past the start panel and into the level's stream of creatures.
    for (; frame < 20 * 60; ++frame) {
        player.step(frame * kFrame);
        engine.frame(kFrame);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        player.step(frame * kFrame);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        engine.frame(kFrame);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations());
}
// 50 s of a level's play, from 20 s in: within any level's length.
BENCHMARK(BM_BotStepInAStillLevel)
    ->Arg(8)
    ->Arg(13)
    ->Arg(21)
    ->Iterations(50 * 60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
