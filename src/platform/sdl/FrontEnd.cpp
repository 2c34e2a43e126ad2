#include "platform/sdl/FrontEnd.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RunStats.h"
#include "platform/engine/Script.h"
#include "platform/sdl/Application.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/DiskCache.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/PreferencesFile.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/ScenePreparer.h"
#include "platform/sdl/Shaping.h"
#include "platform/sdl/TextFit.h"
#include "platform/sdl/WindowLoop.h"
#include "platform/world/Input.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include "platform/sdl/Web.h"

#include <emscripten.h>
#endif

#include <iostream>
#include <memory>
#include <string_view>

namespace hp::sdl {

namespace fs = std::filesystem;

namespace {

// Offscreen frames advance by this much whatever time they really take, so 60 of them make one
// second for the engine.
constexpr float kFixedFrame = 1.0f / 60.0f;

// Hints and key caps speak of the keyboard on a computer and of fingers on a phone, until
// the player uses something else.
void assumeTheUsualDevice(hp::Engine& engine) {
    const std::string platform = SDL_GetPlatform();
    bool touch = platform == "Android" || platform == "iOS";
#ifdef __EMSCRIPTEN__
    // A page may be on a phone or a computer: a coarse pointer is a finger.
    touch = EM_ASM_INT({ return matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
#endif
    engine.input().setLastDevice(touch ? hp::Input::Device::Touch : hp::Input::Device::Keys);
}

// The system's languages, most wanted first ("bn-BD", "en").
std::vector<std::string> systemLanguages() {
    std::vector<std::string> out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language; ++l)
            out.push_back(std::string(l->language) +
                          (l->country ? "-" + std::string(l->country) : ""));
        SDL_free(locales);
    }
    return out;
}

// The language of this run: --lang, else the one the player chose in the settings, else
// (`followSystem`) the system's. A screenshot follows no system, so it is the same anywhere.
void chooseLanguage(hp::Engine& engine, const RunOptions& o, bool followSystem) {
    hp::Locale& locale = engine.services().locale();
    hp::Diagnostics d;
    locale.open(engine.content().dir(), o.catalogues, d);
    for (const hp::Diagnostic& problem : d.items())
        hp::Log::warning(problem.text());
    std::string code = o.lang;
    if (code.empty()) code = engine.services().preferences().language;
    if (code.empty() && followSystem) code = locale.pick(systemLanguages());
    if (!code.empty()) locale.choose(code);
}

int fail(const std::string& message) {
    std::cerr << "honestpath: " << message << "\n";
    return 2;
}

// Pictures and sounds kept between runs. None in a page: its files last only as long as
// the page (the browser keeps the page's own files), and it has no thread to write with.
std::unique_ptr<DiskCache> pictureCache() {
#ifdef __EMSCRIPTEN__
    return nullptr;
#else
    return std::make_unique<DiskCache>(DiskCache::userFolder());
#endif
}

fs::path saveFolder(const RunOptions& o) {
    if (!o.saveDir.empty()) return o.saveDir;
    char* pref = SDL_GetPrefPath("", "honestpath");
    if (!pref) return {};
    fs::path dir = pref;
    SDL_free(pref);
    return dir;
}

int runScreenshot(const RunOptions& o, const hp::Content& content, const hp::Registry& registry,
                  Fonts& fonts, std::optional<hp::Script>& script, const FrameHook& beforeFrame) {
    hp::EngineOptions options;
    // Like headless runs: the player's save is left alone unless a folder is named.
    if (!o.saveDir.empty()) options.saveFile = saveFileIn(o.saveDir);
    options.seed = o.seed;
    const hp::Settings& settings = content.settings();
    Offscreen target(o.width > 0 ? o.width : settings.referenceWidth,
                     o.height > 0 ? o.height : settings.referenceHeight);
    if (!target.ok()) return fail(std::string("cannot draw offscreen: ") + SDL_GetError());
    // Before the engine: its sounds may be made until it is gone.
    std::unique_ptr<DiskCache> kept = pictureCache();
    DiskCache* disk = kept.get();
    {
        hp::Engine engine(content, registry, options);
        assumeTheUsualDevice(engine);
        chooseLanguage(engine, o, false);
        auto audio = std::make_unique<Audio>(content.dir() / "sounds",
                                             engine.services().preferences(), false, disk);
        Audio* sound = audio.get();
        engine.services().setAudio(std::move(audio));
        Renderer renderer(target.renderer(), settings, fonts, content.dir(), disk);
        engine.services().setPreparation(std::make_unique<ScenePreparer>(content, renderer, sound));
        std::optional<hp::RunStats> stats;
        if (o.stats) stats.emplace();
        engine.openScene(o.scene);
        const int frames = o.frames < 0 ? 1 : o.frames;
        for (int i = 0; i < frames && !engine.services().app().quitRequested(); ++i) {
            if (script) script->apply(engine, engine.realTime());
            if (beforeFrame) beforeFrame(engine);
            if (stats) stats->beginFrame(engine);
            engine.frame(kFixedFrame);
            if (stats) stats->endSimulation(engine);
            renderer.draw(engine, kFixedFrame);
            if (stats) stats->endDrawing();
        }
        if (stats) stats->print(engine, std::cout);
        if (frames == 0) renderer.draw(engine, 0);
        SDL_RenderPresent(target.renderer());
        engine.shutdown();
        engine.services().setPreparation(std::make_unique<hp::Preparation>());
    }
    std::string error;
    if (!savePng(target.surface(), o.screenshot, error)) return fail(error);
    return 0;
}

// A window made for the renderer that will draw in it: one made otherwise is destroyed and
// made again when the renderer comes, which costs start-up time and reports the new window
// hidden, as if the player had put the game away.
Uint32 windowFlagsForRenderer() {
    // A driver named by the hint counts first, else the first in SDL's list. The prefix matches
    // "opengl" and "opengles2" alike; for other names no flag is added.
    std::string driver;
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint && *hint)
        driver = hint;
    else if (SDL_RendererInfo first{}; SDL_GetRenderDriverInfo(0, &first) == 0)
        driver = first.name;
    return driver.rfind("opengl", 0) == 0 ? SDL_WINDOW_OPENGL : 0;
}

// The video subsystem, the window and its renderer, released in the right order.
struct Window {
    bool video = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    bool eglFirst = false; // GL is tried through EGL before GLX
    Window() {
#ifndef __EMSCRIPTEN__
        // On X11, GL through EGL opens its window without the throwaway context GLX first
        // makes to learn its extensions: a sixth of the start. Read as the video starts;
        // SDL_VIDEO_X11_FORCE_EGL in the environment outranks it.
        eglFirst = SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1") == SDL_TRUE;
#endif
        video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        eglFirst = eglFirst && video && std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
    }
    ~Window() {
        close();
        if (video) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window and a renderer for it, accelerated if it can be (the return), else the
    // software one; no window at all when it cannot be made.
    bool open(int width, int height, Uint32 flags) {
        window = SDL_CreateWindow("Honest Path", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
        if (!window) return false;
        SDL_SetWindowMinimumSize(window, 320, 180);
        hp::startupStep("the window");
#ifdef __EMSCRIPTEN__
        // The browser's animation frames are the vsync; SDL's would ask for a loop of its own.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
#else
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#endif
        if (renderer) return true;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        return false;
    }
    void close() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
    }
};

int runWindowed(const RunOptions& o, const hp::Content& content, const hp::Registry& registry,
                Fonts& fonts, std::optional<hp::Script>& script, const FrameHook& beforeFrame) {
    const hp::Settings& settings = content.settings();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    const std::string noDisplay =
        "; run with --headless to play without a window, or --screenshot FILE to draw offscreen";
    Window w;
    if (!w.video)
        return fail(std::string("no display to open a window on (") + SDL_GetError() + ")" +
                    noDisplay);
    hp::startupStep("video");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        hp::Log::info(std::string("no gamepads: ") + SDL_GetError());
    hp::startupStep("gamepads");

#ifdef __EMSCRIPTEN__
    web::keepSavesInBrowser();
#endif
    fs::path saveDir = saveFolder(o);
    hp::EngineOptions options;
    if (!saveDir.empty()) {
        options.saveFile = saveFileIn(saveDir);
        if (options.saveFile.empty()) saveDir.clear();
    } else
        hp::Log::warning(std::string("no folder for the save file (") + SDL_GetError() +
                         "); progress is not kept");
    options.seed = o.seed;
    // Before the engine: its sounds may be made until it is gone.
    std::unique_ptr<DiskCache> kept = pictureCache();
    DiskCache* disk = kept.get();
    hp::Engine engine(content, registry, options);
    assumeTheUsualDevice(engine);
    hp::Preferences& prefs = engine.services().preferences();
    PreferencesFile prefsFile(saveDir.empty() ? fs::path() : saveDir / "settings.json");
    prefsFile.load(prefs);
    if (o.fullscreen)
        prefs.fullscreen = *o.fullscreen; // for this run; saved only with a later change
    chooseLanguage(engine, o, true);
    hp::startupStep("the engine, settings, language");

    SDL_Rect usable{0, 0, 1280, 720};
    SDL_GetDisplayUsableBounds(0, &usable);

    // The reference size when it fits, else as much of the screen as the aspect allows.
    const float fitScale = std::min(
        {1.0f, 0.9f * static_cast<float>(usable.w) / static_cast<float>(settings.referenceWidth),
         0.9f * static_cast<float>(usable.h) / static_cast<float>(settings.referenceHeight)});
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | windowFlagsForRenderer();
#ifndef __EMSCRIPTEN__
    // A page can take the screen only in answer to a tap: web/index.html asks then.
    if (prefs.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#endif
    const int width =
        std::max(320, static_cast<int>(static_cast<float>(settings.referenceWidth) * fitScale));
    const int height =
        std::max(180, static_cast<int>(static_cast<float>(settings.referenceHeight) * fitScale));
    // Where GL through EGL fails, X11's own GLX is tried: the video starts again without.
    if (!w.open(width, height, flags) && w.eglFirst) {
        hp::Log::info(std::string("no GL through EGL (") + SDL_GetError() + "); trying GLX");
        w.close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
        w.eglFirst = false;
        w.video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (w.video) w.open(width, height, flags);
    }
    if (!w.window)
        return fail(std::string("cannot open a window (") + SDL_GetError() + ")" + noDisplay);
    if (!w.renderer) return fail(std::string("cannot draw in the window (") + SDL_GetError() + ")");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w.renderer, &info) == 0) {
        w.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        hp::Log::info(std::string("drawing with ") + info.name +
                      (w.vsync ? ", vsync" : ", no vsync"));
    }
    hp::startupStep("the renderer");

    auto owned = std::make_unique<Audio>(content.dir() / "sounds", prefs, true, disk);
    Audio* audio = owned.get();
    engine.services().setAudio(std::move(owned));
    engine.services().setApp(std::make_unique<SdlApplication>());
    hp::startupStep("the sound device");
    {
        std::optional<hp::RunStats> stats;
        if (o.stats) stats.emplace();
        WindowLoop loop({engine, w.window, w.renderer, w.vsync, fonts, *audio, prefsFile, saveDir,
                         script ? &*script : nullptr, beforeFrame, stats ? &*stats : nullptr,
                         disk});
        engine.services().setPreparation(
            std::make_unique<ScenePreparer>(content, loop.renderer(), audio));
        // The menu's music starts after its first frame is out.
        audio->holdMusic(true);
        hp::startupStep("the frame loop");
        engine.openScene(o.scene);
        hp::startupStep("the first scene opened");
        loop.run(o.frames);
        if (stats) stats->print(engine, std::cout);
        engine.shutdown();
        if (o.endProcess) {
            // Saves and settings are on disk first; then nothing is torn down that the
            // process's end releases anyway. Closing the sound device alone would wait out
            // the mixer thread's sleep, and the window's teardown as long again.
            prefsFile.saveIfChanged(prefs);
            audio->silence();
            if (disk) disk->flush();
            o.endProcess(0);
        }
        engine.services().setPreparation(std::make_unique<hp::Preparation>());
    }
    prefsFile.saveIfChanged(prefs);
    return 0;
}

} // namespace

int warnTextFit(const hp::Content& content, const hp::Registry& registry, std::ostream& out,
                const std::string& catalogues) {
    MediaLibraries media;
    if (!media.ok()) {
        out << "honestpath: warning: the fit of text is not checked: " << media.error() << "\n";
        return 1;
    }
    std::string error;
    const std::unique_ptr<Fonts> fonts = openFonts(content.settings(), content.dir(), error);
    // The font travels with the content, so a font the game would refuse is the data's fault.
    if (!fonts) {
        out << "honestpath: " << error << "\n";
        return kUnusableFont;
    }
    hp::Engine engine(content, registry);
    hp::Locale locale;
    hp::Diagnostics d; // the checker reports them
    locale.open(content.dir(), catalogues, d);
    LanguageFonts languageFonts(*fonts, content.dir(), locale.languages());
    std::vector<std::string> problems;
    for (const hp::Language& language : locale.languages()) {
        if (!locale.choose(language.code)) continue;
        Fonts& own = languageFonts.of(language);
        const hp::Translations& words = locale.words();
        // The language the content is written in is measured as it always was.
        const std::string code = &language == &locale.languages().front() ? "" : language.code;
        for (std::string& p : textThatDoesNotFit(engine, *fonts, {&words, &own, code}))
            problems.push_back(std::move(p));
        // What a font cannot draw shows as boxes, whatever the label it lands on.
        for (const auto& [english, translated] : words.entries()) {
            const std::vector<char32_t> lacking = missingGlyphs(own, 32, translated);
            if (!lacking.empty())
                problems.push_back("locale/" + language.code + ".po: the " + language.name +
                                   " text \"" + translated + "\" has letters no font draws (" +
                                   codepoints(lacking) + ")");
        }
    }
    for (const std::string& p : problems)
        out << "honestpath: warning: " << p << "\n";
    return static_cast<int>(problems.size());
}

int runWindow(const RunOptions& o, const hp::Content& content, const hp::Registry& registry,
              const FrameHook& beforeFrame) {
    std::optional<hp::Script> script;
    if (!loadScript(o, script)) return 2;
    MediaLibraries media;
    if (!media.ok()) return fail(media.error());
    hp::startupStep("media libraries");
    std::string error;
    const std::unique_ptr<Fonts> fonts = openFonts(content.settings(), content.dir(), error);
    if (!fonts) return fail(error);
    hp::startupStep("the font opened");
    if (!o.screenshot.empty())
        return runScreenshot(o, content, registry, *fonts, script, beforeFrame);
    return runWindowed(o, content, registry, *fonts, script, beforeFrame);
}

} // namespace hp::sdl
