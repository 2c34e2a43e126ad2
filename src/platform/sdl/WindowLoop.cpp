#include "platform/sdl/WindowLoop.h"

#include "platform/base/Log.h"
#include "platform/base/SavedInts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RunStats.h"
#include "platform/engine/Script.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/PreferencesFile.h"
#ifdef __EMSCRIPTEN__
#include "platform/sdl/Web.h"
#endif

#include <ctime>

namespace hp::sdl {

namespace {

// "frontend": {"frameCap": 60} in game.json; held when vsync is off, or is reported but
// not waiting and the display does not say its refresh rate.
double frameCap(const Settings& settings) {
    const auto& extra = settings.extra;
    if (extra.is_object() && extra.contains("frameCap") && extra["frameCap"].is_number()) {
        const double cap = extra["frameCap"].get<double>();
        if (cap >= 10 && cap <= 1000) return cap;
    }
    return 60;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

WindowLoop::WindowLoop(const Parts& parts)
    : p_(parts), prefs_(parts.engine.services().preferences()),
      renderer_(parts.renderer, parts.engine.settings(), parts.fonts, parts.engine.content().dir(),
                parts.disk),
      router_(parts.engine), lifecycle_(parts.engine, router_, parts.audio),
      pacer_(parts.vsync, 1.0 / frameCap(parts.engine.settings())), fullscreen_(prefs_.fullscreen),
      revision_(prefs_.revision) {
    measureRefresh();
}

void WindowLoop::run(int frames) {
    // `frames` more: a caller may run the loop a few frames at a time.
    endFrame_ = frames < 0 ? -1 : frame_ + frames;
    last_ = steadySeconds();
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one frame per animation frame, paced by the display. The
    // callers' frames stay on the stack, never unwound, for as long as the page plays.
    web::startFrameLoop([this] {
        if (frame()) return true;
        // Nothing after run() is reached in a page: what the desktop writes on the way out
        // is written here.
        p_.engine.saved().flush();
        p_.prefsFile.saveIfChanged(prefs_);
        return false;
    });
#else
    while (frame()) {
    }
#endif
}

bool WindowLoop::frame() {
    Engine& engine = p_.engine;
    if (endFrame_ >= 0 && frame_ >= endFrame_) return false;
    handleEvents();
    if (quit_) return false;
    applyPreferences();

    const double now = steadySeconds();
    // Time away is not play: a page draws no frames while hidden, so without this the
    // first frame back would play the clamp's worth of it before the pause lands.
    if (away_) last_ = now;
    away_ = false;
    const auto dt = static_cast<float>(now - last_);
    last_ = now;
    if (p_.script) p_.script->apply(engine, engine.realTime());
    // A bot that has stopped leaves the game to whoever sits at the window.
    if (p_.beforeFrame) p_.beforeFrame(engine);
    if (p_.stats) p_.stats->beginFrame(engine);
    engine.frame(dt);
    if (p_.stats) p_.stats->endSimulation(engine);
    if (engine.services().app().quitRequested()) return false;
    p_.prefsFile.tick(prefs_, dt);

    if (!hidden_) {
        renderer_.draw(engine, dt);
        if (p_.stats) p_.stats->endDrawing();
        if (screenshot_) saveScreenshot();
        SDL_RenderPresent(p_.renderer);
        if (p_.stats) p_.stats->endPresenting();
#ifdef __EMSCRIPTEN__
        web::framePresented(frame_);
#endif
    }
    // Music made while the first frames draw starts at the first frame after it is ready.
    p_.audio.holdMusic(false);
#ifdef __EMSCRIPTEN__
    // Long enough to read: it explains why progress will not last.
    if (auto problem = web::storageProblem()) renderer_.showNote(*problem, 6.0f);
#else
    // After the last frame there is nothing to wait for.
    if (endFrame_ < 0 || frame_ + 1 < endFrame_) pace(now);
    if (p_.stats) p_.stats->endPacing();
#endif
    ++frame_;
    return true;
}

// Where the picture sits in the window now, for touches and clicks. Measured again after
// every window event: a click that follows a resize in the same batch of events must map
// through the new letterbox, not the one of the frame before.
void WindowLoop::measure() {
    int outW = 0, outH = 0, winW = 0, winH = 0;
    SDL_GetRendererOutputSize(p_.renderer, &outW, &outH);
    SDL_GetWindowSize(p_.window, &winW, &winH);
    router_.setGeometry(renderer_.letterbox(), outW, outH, winW, winH);
}

void WindowLoop::handleEvents() {
    measure();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
            e.type == SDL_RENDER_DEVICE_RESET)
            measure();
        // Moved to another display, or this one changed its mode.
        if ((e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
                                           e.window.event == SDL_WINDOWEVENT_MOVED)) ||
            e.type == SDL_DISPLAYEVENT)
            measureRefresh();
        switch (router_.handle(e)) {
        case FrontAction::Quit:
            quit_ = true;
            break;
        case FrontAction::ToggleFullscreen:
            prefs_.fullscreen = !prefs_.fullscreen;
            prefs_.changed();
            break;
        case FrontAction::ToggleMute:
            prefs_.muted = !prefs_.muted;
            prefs_.changed();
            // M is easy to press by mistake: say what it did.
            renderer_.showNote(prefs_.muted ? hp::N_("Sound off") : hp::N_("Sound on"));
            break;
        case FrontAction::Screenshot:
            screenshot_ = true;
            break;
        case FrontAction::Background:
            // Only losing focus leaves the window in sight: keep drawing then.
            if (e.type != SDL_WINDOWEVENT || e.window.event != SDL_WINDOWEVENT_FOCUS_LOST)
                hidden_ = true;
            lifecycle_.toBackground();
            p_.prefsFile.saveIfChanged(prefs_);
            away_ = true;
            break;
        case FrontAction::Foreground:
            hidden_ = false;
            away_ = true;
            lifecycle_.toForeground();
            break;
        case FrontAction::None:
            break;
        }
    }
}

// Preferences change through the front end's keys or the game's own menus alike.
void WindowLoop::applyPreferences() {
    if (prefs_.revision == revision_) return;
    revision_ = prefs_.revision;
    if (prefs_.fullscreen != fullscreen_) {
        fullscreen_ = prefs_.fullscreen;
        if (SDL_SetWindowFullscreen(p_.window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
            0)
            Log::warning(std::string("could not change fullscreen: ") + SDL_GetError());
        measure();
    }
    p_.audio.applyPreferences();
}

void WindowLoop::saveScreenshot() {
    screenshot_ = false;
    const std::filesystem::path dir = p_.saveDir.empty() ? "." : p_.saveDir;
    const std::filesystem::path file = dir / ("screenshot-" + timestamp() + ".png");
    SDL_Surface* shot = readOutput(p_.renderer);
    std::string error;
    if (savePng(shot, file, error))
        Log::info("screenshot saved as " + file.string());
    else
        Log::warning("screenshot not saved: " + error);
    if (shot) SDL_FreeSurface(shot);
}

void WindowLoop::measureRefresh() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(p_.window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
        pacer_.setRefresh(mode.refresh_rate);
    else
        pacer_.setRefresh(0);
}

void WindowLoop::pace(double frameStart) {
    const double next = pacer_.nextStart(frameStart, hidden_);
    if (next > steadySeconds()) sleepUntil(next);
}

} // namespace hp::sdl
