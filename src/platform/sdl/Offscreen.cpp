/*
 * Sets up SDL_image and SDL_ttf, draws into memory without a window, and turns drawn pixels into
 * files or surfaces. An Offscreen pairs a surface with a software renderer that draws straight
 * into it, so the result can be read from the surface itself. readOutput serves renderers whose
 * pixels must first be copied out.
 */
#include "platform/sdl/Offscreen.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

namespace hp::sdl {

MediaLibraries::MediaLibraries() {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        error_ = std::string("SDL_image cannot load PNG: ") + IMG_GetError();
    if (TTF_Init() != 0)
        error_ = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    else
        ttf_ = true;
}

MediaLibraries::~MediaLibraries() {
    if (ttf_) TTF_Quit();
    IMG_Quit();
}

// No renderer is made without a surface, so ok() covers both.
Offscreen::Offscreen(int width, int height) {
    // The format SDL's fast blitters and window surfaces use.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

Offscreen::~Offscreen() {
    // The renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Color Offscreen::pixel(int x, int y) const {
    SDL_Color c{0, 0, 0, 0};
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return c;
    // Rows are pitch bytes apart, which may be more than the width times 4.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * 4, 4);
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    if (!surface) {
        error = "nothing was drawn";
        return false;
    }
    if (IMG_SavePNG(surface, file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

SDL_Surface* readOutput(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // A surface that could not be filled is freed, and the caller gets null.
    if (s &&
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

} // namespace hp::sdl
