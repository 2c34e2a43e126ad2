// Drawing with the software renderer at the reference resolution: a busy frame, the
// allocations of steady-state frames, and the time from start to the main menu's first
// drawn frame.
#include "TestWorld.h"
#include "game/Registration.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/DiskCache.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/ScenePreparer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>

// The game's own allocator (HeapCount.cpp) counts C++ allocations; SDL's are counted here.
extern "C" std::uint64_t hp_heap_allocations();

namespace {
// Atomic because SDL can allocate from threads of its own, such as the audio thread.
std::atomic<long> sdlAllocations{0};

// A running total since the process began. Frees are not subtracted, so callers read it before and
// after and use the difference; a buffer freed and taken again each frame counts once per frame.
long allocations() {
    return static_cast<long>(hp_heap_allocations()) + sdlAllocations.load();
}

// The counted functions go to SDL as one set, since memory from the first three must come back
// through countedFree.
void* countedMalloc(size_t n) {
    ++sdlAllocations;
    return std::malloc(n);
}
void* countedCalloc(size_t n, size_t size) {
    ++sdlAllocations;
    return std::calloc(n, size);
}
// Counts as one allocation even when the block grows in place.
void* countedRealloc(void* p, size_t n) {
    ++sdlAllocations;
    return std::realloc(p, n);
}
void countedFree(void* p) {
    std::free(p);
}
} // namespace

namespace {

using testing_support::TempDir;
using testing_support::TestWorld;

// When findFont gives nothing, the error text is dropped and the caller gets an empty path.
std::string fontFile() {
    std::string error;
    hp::Settings settings;
    auto f = hp::sdl::findFont(settings, ".", error);
    return f ? f->string() : "";
}

// Writes art/pic0.svg to art/pic4.svg, the names busyScene picks with i % 5. The two must keep the
// same count.
void writeArt(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "art");
    const char* colours[] = {"#d9a441", "#5e9e3e", "#7a5a3a", "#4a7ac9", "#c94a4a"};
    for (int i = 0; i < 5; ++i)
        std::ofstream(dir / "art" / ("pic" + std::to_string(i) + ".svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect x="2" y="2" width="60" height="60" rx="8" fill=")"
            << colours[i]
            << R"(" stroke="#302010" stroke-width="3"/><circle cx="32" cy="32" r="12" fill="#ffffff"/></svg>)";
}

// Builds the scene as JSON: 500 sprites in 25 columns and 20 rows, then 50 labels. With a half
// height of 5 and a 16:9 target the view is about 17.8 by 10 units, so every sprite's centre lies
// inside it and is drawn.
std::string busyScene() {
    std::string s = R"([{"name": "Camera", "position": [0, 0, -10], "camera": {"halfHeight": 5}})";
    for (int i = 0; i < 500; ++i) {
        // Sprite 27 is in column 2, row 1, so it stands at x = -7.1, y = -4.03. The steps are
        // smaller than the 0.8 sprite size, so neighbours overlap.
        const float x = -8.5f + static_cast<float>(i % 25) * 0.7f,
                    y = -4.5f + static_cast<float>(i / 25) * 0.47f;
        // Mixes five pictures, seven depths and three orders. Every tenth sprite is turned by 15;
        // every fiftieth is also tiled, so the ten tiled ones are all turned as well.
        s += R"(, {"name": "S)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
             ", " + std::to_string(y) + ", " + std::to_string(i % 7) + R"(], "rotation": )" +
             std::to_string(i % 10 == 0 ? 15 : 0) + R"(, "sprite": {"image": "pic)" +
             std::to_string(i % 5) + R"(", "size": [0.8, 0.8], "order": )" + std::to_string(i % 3) +
             (i % 50 == 0 ? R"(, "tiling": [2, 1], "offset": [0.3, 0])" : "") + "}}";
    }
    // Cells of 256 by 72 in 5 columns and 10 rows exactly fill 1280 by 720. Label 7 lands at 512,
    // 72.
    s += R"(, {"name": "Canvas", "ui": {"type": "canvas"}, "children": [)";
    for (int i = 0; i < 50; ++i)
        s += std::string(i ? ", " : "") + R"({"name": "L)" + std::to_string(i) +
             R"(", "ui": {"type": "text", "rect": [)" + std::to_string((i % 5) * 256) + ", " +
             std::to_string((i / 5) * 72) + R"(, 256, 40], "text": "Label )" + std::to_string(i) +
             R"( coins", "fontSize": 24}})";
    return s + "]}]";
}

// Times drawing alone: the engine is started once and never stepped in the loop, so each iteration
// draws the same unchanged scene.
void BM_Draw500SpritesAnd50Labels(benchmark::State& state) {
    TempDir dir;
    writeArt(dir.path());
    TestWorld world;
    world.addScene(busyScene());
    hp::Engine& engine = world.start();
    hp::sdl::MediaLibraries media;
    hp::sdl::Fonts fonts(fontFile());
    hp::sdl::Offscreen target(1280, 720);
    hp::sdl::Renderer renderer(target.renderer(), world.content().settings(), fonts, dir.path());
    for (int i = 0; i < 5; ++i)
        renderer.draw(engine, 1.0f / 60.0f); // rasterise and render text once

    // Read after the warm-up draws, so first-time work stays out of the average.
    const long before = allocations();
    std::int64_t frames = 0;
    for (auto _ : state) {
        renderer.draw(engine, 1.0f / 60.0f);
        benchmark::DoNotOptimize(target.surface()->pixels);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations() - before) / static_cast<double>(frames));
    // A total since the renderer was built, warm-up included; it is not divided by the frames.
    state.counters["rasterisations"] = static_cast<double>(renderer.art().rasterisations());
}
BENCHMARK(BM_Draw500SpritesAnd50Labels)->Unit(benchmark::kMillisecond);

// From nothing loaded to the main menu (scene 0) drawn once: content, engine, fonts,
// pictures rasterised, text rendered. Argument 1: a second start, its pictures read back
// from the disk cache the first start filled.
void BM_StartToFirstMainMenuFrame(benchmark::State& state) {
    // The libraries and the cache folder live outside the lambda, so their set-up is not timed and
    // files from the first start remain for the later ones.
    hp::sdl::MediaLibraries media;
    TempDir cacheDir;
    const bool cached = state.range(0) != 0;
    std::size_t hits = 0;
    // Everything made in here is a local, so each call starts with new objects and its time
    // includes tearing them down.
    auto start = [&] {
        hp::Registry registry;
        game::registerAll(registry);
        hp::Diagnostics d;
        auto content = hp::Content::load(HP_BENCH_CONTENT, registry, d);
        hp::sdl::Fonts fonts(fontFile());
        hp::sdl::Offscreen target(content->settings().referenceWidth,
                                  content->settings().referenceHeight);
        {
            // Declared before the renderer, which gets a pointer to it, so that it is destroyed
            // after the renderer.
            std::optional<hp::sdl::DiskCache> disk;
            if (cached) disk.emplace(cacheDir.path());
            hp::Engine engine(*content, registry);
            hp::sdl::Renderer renderer(target.renderer(), content->settings(), fonts,
                                       content->dir(), disk ? &*disk : nullptr);
            engine.openScene(0);
            engine.frame(1.0f / 60.0f);
            renderer.draw(engine, 1.0f / 60.0f);
            benchmark::DoNotOptimize(target.surface()->pixels);
            // Must be read while the disk cache still exists. Each start overwrites it, so the
            // counter shows the last start only, and 0 without a cache.
            hits = disk ? disk->hits() : 0;
        }
        // Runs once the inner block has destroyed the engine, so state held by the classes does
        // not reach the next start.
        registry.resetClassState();
    };
    if (cached) start(); // the first start, which fills the cache
    for (auto _ : state)
        start();
    state.counters["cache_hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_StartToFirstMainMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The shipped content with the media libraries and the font, as the game starts them.
struct Shipped {
    // Members are built in this order and destroyed in reverse, so the libraries outlive the
    // fonts, and the registry outlives the content loaded with it.
    hp::sdl::MediaLibraries media;
    hp::Registry registry;
    hp::Diagnostics diagnostics;
    std::unique_ptr<hp::Content> content;
    hp::sdl::Fonts fonts{fontFile()};
    Shipped() {
        game::registerAll(registry);
        // The classes must be registered first, because loading is given the registry.
        content = hp::Content::load(HP_BENCH_CONTENT, registry, diagnostics);
    }
};

// A steady frame of the main menu as shipped: engine frame and drawing.
void BM_MainMenuFrame(benchmark::State& state) {
    Shipped shipped;
    hp::Registry& registry = shipped.registry;
    const auto& content = shipped.content;
    hp::sdl::Fonts& fonts = shipped.fonts;
    hp::sdl::Offscreen target(content->settings().referenceWidth,
                              content->settings().referenceHeight);
    {
        hp::Engine engine(*content, registry);
        hp::sdl::Renderer renderer(target.renderer(), content->settings(), fonts, content->dir());
        engine.openScene(0);
        // Five untallied frames get first-time work out of the way before the loop.
        for (int i = 0; i < 5; ++i) {
            engine.frame(1.0f / 60.0f);
            renderer.draw(engine, 1.0f / 60.0f);
        }
        // Only allocations made inside draw are added up. The reported time, in contrast, covers
        // the engine frame and the drawing.
        long drawing = 0, frames = 0;
        for (auto _ : state) {
            engine.frame(1.0f / 60.0f);
            const long before = allocations();
            renderer.draw(engine, 1.0f / 60.0f);
            drawing += allocations() - before;
            ++frames;
            benchmark::DoNotOptimize(target.surface()->pixels);
        }
        state.counters["draw_allocs_per_frame"] =
            static_cast<double>(drawing) / static_cast<double>(frames);
    }
    registry.resetClassState();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

// The loading scene into level 1, drawn: the longest frame from the switch on (the level
// built, its music started, its pictures drawn for the first time). Argument 1: the
// loading scene's wait prepares the level, as in the game; 0: it does not.
void BM_SwitchAfterTheLoadingScene(benchmark::State& state) {
    // Content and fonts are loaded once; target, engine, audio and renderer are new in each
    // iteration, so a renderer never starts with pictures from an earlier one.
    Shipped shipped;
    hp::Registry& registry = shipped.registry;
    const auto& content = shipped.content;
    hp::sdl::Fonts& fonts = shipped.fonts;
    // Used both to open the scene and to notice that the engine has left it.
    const int loading = 5;
    // The maximum over all iterations, not an average.
    double longest = 0;
    for (auto _ : state) {
        hp::sdl::Offscreen target(content->settings().referenceWidth,
                                  content->settings().referenceHeight);
        {
            hp::Engine engine(*content, registry);
            auto audio = std::make_unique<hp::sdl::Audio>(content->dir() / "sounds",
                                                          engine.services().preferences(), false);
            // Taken before the move below, which leaves audio empty; the preparer still needs the
            // pointer.
            hp::sdl::Audio* sound = audio.get();
            engine.services().setAudio(std::move(audio));
            hp::sdl::Renderer renderer(target.renderer(), content->settings(), fonts,
                                       content->dir());
            if (state.range(0))
                engine.services().setPreparation(
                    std::make_unique<hp::sdl::ScenePreparer>(*content, renderer, sound));
            engine.openScene(loading);
            int after = -1; // frames since the switch
            // Stops after three measured frames, or after 600 frames (ten seconds of game time) if
            // no switch comes.
            for (int frame = 0; frame < 600 && after < 3; ++frame) {
                const auto start = std::chrono::steady_clock::now();
                engine.frame(1.0f / 60.0f);
                renderer.draw(engine, 1.0f / 60.0f);
                const double ms = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
                // Tested after the frame was timed, so the switching frame itself is measured. If
                // frame 120 switches, after goes from -1 to 1 in that pass, and frames 120, 121
                // and 122 count.
                if (after < 0 && engine.scene()->index() != loading) after = 0;
                if (after >= 0) {
                    longest = std::max(longest, ms);
                    ++after;
                }
            }
            engine.shutdown();
            // The preparer was given the renderer, which is destroyed before the engine. Replacing
            // it here drops it while the renderer is still alive.
            engine.services().setPreparation(std::make_unique<hp::Preparation>());
        }
        registry.resetClassState();
    }
    // This is the figure to read; the benchmark's own time also covers set-up and the wait in the
    // loading scene.
    state.counters["switch_ms"] = longest;
}
BENCHMARK(BM_SwitchAfterTheLoadingScene)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

// Written out because the counting functions must be in place before SDL allocates anything: a
// block from SDL's earlier allocator must not reach countedFree. BENCHMARK_MAIN would leave no
// place for that call.
int main(int argc, char** argv) {
    // SDL's own allocations count too.
    SDL_SetMemoryFunctions(countedMalloc, countedCalloc, countedRealloc, countedFree);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
