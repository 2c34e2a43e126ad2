// Frame cost of a busy level: creatures of every kind, drifting pickups, and the looper and
// clean-up regions that take back what has passed.

#include "TestWorld.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string busyLevel(int perKind) {
    static const char* kinds[] = {
        R"("behaviours": [{"type": "BolderMovementAI", "ShuloSpeed": 1}])",
        R"("behaviours": [{"type": "BeeController", "speed": 1}])",
        R"("behaviours": [{"type": "Snake_Movement_AI", "SpeedOfMovement": 1}])",
        R"("behaviours": [{"type": "MonkeyAI"}])",
        R"("behaviours": [{"type": "JonokiUpDown", "min": -1, "max": 1}])",
        R"("tag": "Pickup", "collider": {"trigger": true}, "behaviours": [{"type": "CoinMover", "SpeedOfMovement": 2}, {"type": "EggCollisionScript"}])",
    };
    std::string s =
        R"([{"name": "Looper", "position": [-40, 0, 0], "collider": {"size": [1, 40], "trigger": true},
                         "behaviours": [{"type": "BGLooper"}]},
                        {"name": "Sink", "position": [-45, 0, 0], "collider": {"size": [1, 40], "trigger": true},
                         "behaviours": [{"type": "Destroyer"}]})";
    for (int k = 0; k < perKind; ++k)
        for (int kind = 0; kind < 6; ++kind)
            s += R"(, {"name": "C", "position": [)" + std::to_string(k % 80 - 30) + ", " +
                 std::to_string((k * 7 + kind * 3) % 30 - 15) + ", 0], " + kinds[kind] + "}";
    return s + "]";
}

// One second of play (60 frames) from the level's opening, so every run sees the same crowd.
void BM_BusyLevelSecond(benchmark::State& state) {
    testing_support::TestWorld w;
    w.addScene(busyLevel(static_cast<int>(state.range(0))));
    w.start();
    for (auto _ : state) {
        state.PauseTiming();
        w.engine().openScene(0);
        state.ResumeTiming();
        w.frames(60);
    }
    state.counters["objects"] = static_cast<double>(w.scene().liveCount());
    state.counters["frame_us"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BusyLevelSecond)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
