#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace hp::sdl {

// SDL_image and SDL_ttf for the life of the object (the core SDL subsystems are the
// window's business: offscreen drawing needs none of them).
class MediaLibraries {
  public:
    MediaLibraries();
    ~MediaLibraries();
    MediaLibraries(const MediaLibraries&) = delete;
    MediaLibraries& operator=(const MediaLibraries&) = delete;
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    std::string error_;
    bool ttf_ = false;
};

// A software renderer drawing into a surface: screenshots without a display, and tests.
class Offscreen {
  public:
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    bool ok() const { return renderer_ != nullptr; }
    SDL_Color pixel(int x, int y) const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Writes a PNG; on failure returns false and says why.
bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);
// What a window's renderer shows now, as a surface the caller frees.
SDL_Surface* readOutput(SDL_Renderer* renderer);

} // namespace hp::sdl
