// Text in each language: a label laid out and drawn afresh (what a change of language costs
// each label once), the catalogue lookup every label makes every frame, and a whole main-menu
// frame once its words are drawn.
#include "game/Registration.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Components.h"
#include "platform/objects/Registry.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Shaping.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const char* const kCodes[] = {"en", "bn", "hi", "es"};

struct Shipped {
    hp::Registry registry;
    std::unique_ptr<hp::Content> content;
    hp::Locale locale;
    Shipped() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        game::registerAll(registry);
        hp::Diagnostics d;
        content = hp::Content::load(HP_BENCH_CONTENT, registry, d);
        locale.open(content->dir(), HP_CATALOGUES, d);
    }
};

Shipped& shipped() {
    static Shipped s;
    return s;
}

// A start panel's hint: words of the language with a key name in the game's font.
void BM_LabelLaidOutAndDrawn(benchmark::State& state) {
    Shipped& s = shipped();
    hp::sdl::MediaLibraries media;
    std::string error;
    hp::sdl::Fonts fonts(*hp::sdl::findFont(s.content->settings(), s.content->dir(), error));
    hp::sdl::LanguageFonts own(fonts, s.content->dir(), s.locale.languages());
    s.locale.choose(kCodes[state.range(0)]);
    hp::sdl::Fonts& f = own.of(s.locale.language());
    const std::string english = "Hold → or D to walk, Space to jump, ↓ to duck.";
    const std::string& text = s.locale.translate(english);
    for (auto _ : state) {
        const hp::sdl::TextLayout layout = hp::sdl::layoutText(f, 26, text, 520);
        SDL_Surface* surface = hp::sdl::renderLines(f, 26, layout.lines, hp::TextAlign::Center);
        benchmark::DoNotOptimize(surface);
        SDL_FreeSurface(surface);
    }
    state.SetLabel(kCodes[state.range(0)]);
}
BENCHMARK(BM_LabelLaidOutAndDrawn)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Every English string of the template looked up once: a frame's labels, many times over.
void BM_CatalogueLookups(benchmark::State& state) {
    Shipped& s = shipped();
    s.locale.choose("bn");
    std::vector<std::string> english;
    for (const auto& [key, words] : s.locale.words().entries())
        english.push_back(key);
    for (auto _ : state)
        for (const std::string& e : english)
            benchmark::DoNotOptimize(&s.locale.translate(e));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(english.size()));
}
BENCHMARK(BM_CatalogueLookups);

// A label the game put together, said afresh as every frame draws it: the ending's two
// reasons, each looked up, then joined.
void BM_PutTogetherLabelSaid(benchmark::State& state) {
    Shipped& s = shipped();
    s.locale.choose("hi");
    hp::UiElement ui;
    hp::setPhrase(ui, "%s %s",
                  {"The hungry cow by the fence went without her help.",
                   "She took much more than she needed."});
    for (auto _ : state)
        benchmark::DoNotOptimize(s.locale.words().say(ui));
}
BENCHMARK(BM_PutTogetherLabelSaid);

// The main menu drawn in steady state: its words come from the text cache in any language.
void BM_MenuFrame(benchmark::State& state) {
    Shipped& s = shipped();
    hp::sdl::MediaLibraries media;
    std::string error;
    hp::sdl::Fonts fonts(*hp::sdl::findFont(s.content->settings(), s.content->dir(), error));
    hp::sdl::Offscreen target(1280, 720);
    hp::Engine engine(*s.content, s.registry);
    hp::Diagnostics d;
    engine.services().locale().open(s.content->dir(), HP_CATALOGUES, d);
    engine.services().locale().choose(kCodes[state.range(0)]);
    hp::sdl::Renderer renderer(target.renderer(), s.content->settings(), fonts, s.content->dir());
    engine.openScene(0);
    for (int i = 0; i < 10; ++i) {
        engine.frame(1.0f / 60.0f);
        renderer.draw(engine, 1.0f / 60.0f);
    }
    for (auto _ : state) {
        engine.frame(1.0f / 60.0f);
        renderer.draw(engine, 1.0f / 60.0f);
    }
    state.SetLabel(kCodes[state.range(0)]);
    s.registry.resetClassState();
}
BENCHMARK(BM_MenuFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
