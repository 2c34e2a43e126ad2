// What a level director costs per frame: frozen (labels and the target test only) and
// during a minute of play with its whole schedule running.

#include "TestWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const char* kLevel13 = R"([
  {"name": "P0", "position": [10, 0]}, {"name": "P1", "position": [10, 2]}, {"name": "P2", "position": [10, 4]},
  {"name": "PortalAt", "position": [30, 0]},
  {"name": "Canvas", "tag": "Canvas", "ui": {"type": "canvas"}, "children": [
    {"name": "Coins", "ui": {"type": "text"}}, {"name": "Grass", "ui": {"type": "text"}}]},
  {"name": "Director", "behaviours": [{"type": "GMLevel13", "coins": ["P0", "P1", "P2"],
    "coinPrefab": "Thing", "GrassPrefab": "Thing", "heartPrefab": "Thing", "creature1Prefab": "Thing",
    "creature2Prefab": "Thing", "creature3Prefab": "Thing", "portalPREFAB": "Thing",
    "portalPoint": "PortalAt", "coinText": "Canvas/Coins", "fireText": "Canvas/Grass"}]}
])";

struct Level13 {
    Level13() {
        w.addTemplate("Thing", R"({"name": "Thing"})");
        w.addScene(kLevel13);
        w.start();
        w.frames(1);
    }
    testing_support::TestWorld w;
};

void BM_DirectorFrameFrozen(benchmark::State& state) {
    Level13 level;
    for (auto _ : state)
        level.w.frames(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectorFrameFrozen);

// One minute of play at 60 frames a second, from the start button on.
void BM_DirectorMinuteOfPlay(benchmark::State& state) {
    constexpr int kFrames = 60 * 60;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level13>();
        level->w.engine().scene()->findPath("Director")->sendMessage("StartGame");
        state.ResumeTiming();
        level->w.frames(kFrames);
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_DirectorMinuteOfPlay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
