#pragma once

#include "platform/sdl/EventRouter.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/Lifecycle.h"
#include "platform/sdl/Renderer.h"

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace hp {
class Engine;
class RunStats;
class Script;
struct Preferences;
} // namespace hp

namespace hp::sdl {

class Audio;
class DiskCache;
class PreferencesFile;

// The window's frame loop: events in, preferences applied, one engine frame of real
// time, the picture out, paced by vsync, or by the display's refresh or the frame cap when
// vsync is off or does not wait.
class WindowLoop {
  public:
    struct Parts {
        Engine& engine;
        SDL_Window* window;
        SDL_Renderer* renderer;
        bool vsync;
        Fonts& fonts;
        Audio& audio;
        PreferencesFile& prefsFile;
        std::filesystem::path saveDir; // F12 screenshots go here
        Script* script;                // may be null
        // Before each frame (the bot's turn, at real speed); may be empty.
        std::function<bool(Engine&)> beforeFrame;
        RunStats* stats; // --stats; may be null
        DiskCache* disk; // pictures kept between runs; may be null
    };
    explicit WindowLoop(const Parts& parts);

    // Runs until the game or the window quits, or `frames` frames (-1: no limit). In a
    // browser it hands frame() to the page's animation frames and does not return.
    void run(int frames);
    // One turn of the loop; false once it is over.
    bool frame();
    const Renderer& renderer() const { return renderer_; }
    Renderer& renderer() { return renderer_; }

  private:
    void handleEvents();
    void measure();
    void applyPreferences();
    void saveScreenshot();
    void measureRefresh();
    void pace(double frameStart);

    Parts p_;
    Preferences& prefs_;
    Renderer renderer_;
    EventRouter router_;
    Lifecycle lifecycle_;
    FramePacer pacer_;
    bool hidden_ = false, screenshot_ = false, quit_ = false;
    bool away_ = false; // went to the background or came back in this frame's events
    bool fullscreen_;
    int revision_;
    int endFrame_ = -1, frame_ = 0; // frames run so far; the one run() stops at (-1: none)
    double last_ = 0;               // the last frame's start, on steadySeconds()
};

} // namespace hp::sdl
