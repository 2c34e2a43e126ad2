/*
 * Builds an SDL window, a renderer and the game's window loop around an engine the test already
 * has, and takes them down in the opposite order. The constructor works in stages and returns at
 * the first that fails, leaving the reason in error() and no loop. A test therefore checks ok()
 * before it calls loop(). The world has to outlive this object, because the audio and the loop are
 * built on its engine.
 */
#pragma once

#include "OffscreenWorld.h"
#include "TestWorld.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/PreferencesFile.h"
#include "platform/sdl/Text.h"
#include "platform/sdl/WindowLoop.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace sdl_test {

// The game's window loop over a test world's engine, in a real window: fonts, a mixer with
// no device, and the preferences and screenshots in a folder of its own. Everything is
// released even when a test stops half way.
class LoopWindow {
  public:
    // vsync is only passed on to the loop and adds nothing to rendererFlags; a test that wants
    // SDL's own vsync has to set that flag as well.
    struct Shape {
        int width = 1280, height = 720;
        Uint32 windowFlags = 0;
        Uint32 rendererFlags = SDL_RENDERER_SOFTWARE;
        bool vsync = false;
    };

    LoopWindow(testing_support::TestWorld& world, const Shape& shape)
        : fonts_(fontFile(world)), audio_({}, world.engine().services().preferences(), false),
          prefsFile_(dir_.path() / "settings.json") {
        // Failures return instead of throwing, so the object counts as constructed and its
        // destructor still runs: a window made before the renderer failed is destroyed.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("no video: ") + SDL_GetError();
            return;
        }
        video_ = true;
        window_ = SDL_CreateWindow("test", 0, 0, shape.width, shape.height, shape.windowFlags);
        if (!window_) {
            error_ = std::string("no window: ") + SDL_GetError();
            return;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, shape.rendererFlags);
        if (!renderer_) {
            error_ = std::string("no renderer: ") + SDL_GetError();
            return;
        }
        loop_ = std::make_unique<hp::sdl::WindowLoop>(hp::sdl::WindowLoop::Parts{world.engine(),
                                                                                 window_,
                                                                                 renderer_,
                                                                                 shape.vsync,
                                                                                 fonts_,
                                                                                 audio_,
                                                                                 prefsFile_,
                                                                                 dir_.path(),
                                                                                 nullptr,
                                                                                 {},
                                                                                 nullptr,
                                                                                 nullptr});
    }
    ~LoopWindow() {
        // The loop draws through the renderer: it goes before it.
        loop_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    LoopWindow(const LoopWindow&) = delete;
    LoopWindow& operator=(const LoopWindow&) = delete;

    bool ok() const { return loop_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    hp::sdl::WindowLoop& loop() { return *loop_; }

  private:
    // Runs while fonts_ is being initialised, so it may use only members declared above it, here
    // dir_. With no font found, "none" is passed on as the path.
    std::filesystem::path fontFile(testing_support::TestWorld& world) {
        std::string error;
        sdl_test::shipFont(dir_.path());
        return hp::sdl::findFont(world.settings(), dir_.path(), error).value_or("none");
    }

    // The order matters: dir_ must exist before fonts_ and prefsFile_, which take paths in it, and
    // it is removed after them.
    hp::sdl::MediaLibraries media_;
    testing_support::TempDir dir_;
    hp::sdl::Fonts fonts_;
    hp::sdl::Audio audio_;
    hp::sdl::PreferencesFile prefsFile_;
    // Set once the video subsystem has started, so the destructor quits only what this object
    // began.
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<hp::sdl::WindowLoop> loop_;
    std::string error_;
};

} // namespace sdl_test
