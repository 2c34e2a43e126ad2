#pragma once

#include "platform/sdl/DiskCache.h"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace hp::sdl {

// Pictures from content/art as textures. An SVG is rasterised at the pixel size it shows
// at and kept, so a frame never rasterises again; a new size (the window's scale changed)
// rasterises once more. PNGs load once and scale when drawn. A missing or broken picture
// draws as a magenta-and-black checkerboard and is reported once, naming the file.
class ArtCache {
  public:
    // With a disk cache, an SVG rasterised at a size in an earlier run is read back, not
    // rasterised again.
    ArtCache(SDL_Renderer* renderer, std::filesystem::path artDir, DiskCache* disk = nullptr);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // Never null. The texture's own size may differ from w x h (PNG, placeholder, an SVG
    // of another shape than w x h, by more than rounding).
    SDL_Texture* get(std::string_view name, int w, int h);
    // The picture's own size (an SVG's width and height), for keeping its shape and its
    // nine-slice corners; the placeholder's for a missing picture.
    SDL_Point naturalSize(std::string_view name);
    // The SVG says it may be stretched (preserveAspectRatio="none" on its root): frames,
    // cards and rings meant to fill whatever rect they are given.
    bool stretchable(std::string_view name);
    // Drops every rasterised size (the output scale changed); file contents stay read.
    void dropSizes();
    std::size_t rasterisations() const { return rasterisations_; }

  private:
    struct Picture {
        std::string svg;              // the file's text; empty for PNGs and missing files
        SDL_Texture* fixed = nullptr; // PNG or placeholder
        std::map<std::pair<int, int>, SDL_Texture*> sizes;
        SDL_Point natural{0, 0}; // 0 until asked for
        bool stretchable = false;
        CacheKey source; // of the SVG's bytes, with a disk cache
    };
    Picture& picture(std::string_view name);
    SDL_Texture* placeholder();
    SDL_Surface* shaped(SDL_Surface* surface, int w, int h);
    SDL_Texture* texture(SDL_Surface* surface, int w, int h);
    SDL_Texture* rasterise(Picture& p, int w, int h);
    CacheKey sizeKey(const Picture& p, int w, int h) const;
    SDL_Texture* readCached(const CacheKey& key);
    void keep(const CacheKey& key, SDL_Surface* surface);

    static constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
    // How far (pixels) a rasterised picture may miss its size by rounding its shape.
    static constexpr int kRoundingSlack = 2;

    SDL_Renderer* renderer_;
    std::filesystem::path dir_;
    DiskCache* disk_;         // may be null
    std::int64_t rasteriser_; // the versions that decide how a picture rasterises
    std::map<std::string, Picture, std::less<>> pictures_;
    SDL_Texture* placeholder_ = nullptr;
    std::size_t sizedCount_ = 0, rasterisations_ = 0;
};

} // namespace hp::sdl
