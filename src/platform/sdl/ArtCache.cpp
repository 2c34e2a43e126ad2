#include "platform/sdl/ArtCache.h"

#include "platform/base/Files.h"
#include "platform/base/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace hp::sdl {

namespace fs = std::filesystem;

namespace {
// Past this many rasterised sizes something animates a size; start over rather than grow.
constexpr std::size_t kMaxSizes = 1024;
constexpr int kMaxSide = 4096;
constexpr std::uint32_t kMaxKeptSide = kMaxSide;

// Bump when what is kept for a picture changes meaning.
constexpr std::int64_t kKeptFormat = 1;

std::int64_t rasteriserVersion() {
    SDL_version sdl{};
    SDL_GetVersion(&sdl);
    const SDL_version* image = IMG_Linked_Version();
    const auto pack = [](const SDL_version& v) {
        return (std::int64_t{v.major} << 16) | (std::int64_t{v.minor} << 8) | v.patch;
    };
    return (pack(sdl) << 24) | (image ? pack(*image) : 0);
}

// A kept picture: its width and height, then its pixels row after row.
struct KeptSize {
    std::uint32_t w, h;
};

// The size an SVG's root states in plain pixels (width="200" height="120", "px" allowed),
// read without rasterising it; none for any other way of saying it (units, percentages, a
// viewBox alone), which only the rasteriser's own reading settles.
std::optional<SDL_Point> statedSize(const std::string& svg) {
    const std::size_t root = svg.find("<svg");
    const std::size_t end = root == std::string::npos ? root : svg.find('>', root);
    if (end == std::string::npos) return std::nullopt;
    const std::string_view tag(svg.data() + root, end - root);
    const auto attribute = [&](std::string_view name) -> std::optional<int> {
        for (std::size_t at = tag.find(name); at != std::string_view::npos;
             at = tag.find(name, at + 1)) {
            // A whole attribute name: not the end of stroke-width or of another.
            const char before = tag[at - 1];
            if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
            std::size_t v = at + name.size();
            if (tag.substr(v, 2) != "=\"") continue;
            v += 2;
            const std::size_t close = tag.find('"', v);
            if (close == std::string_view::npos) return std::nullopt;
            std::string_view value = tag.substr(v, close - v);
            if (value.ends_with("px")) value.remove_suffix(2);
            int n = 0;
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || ptr != value.data() + value.size() || n <= 0 ||
                n > static_cast<int>(kMaxKeptSide))
                return std::nullopt;
            return n;
        }
        return std::nullopt;
    };
    const auto w = attribute("width"), h = attribute("height");
    if (!w || !h) return std::nullopt;
    return SDL_Point{*w, *h};
}
} // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, fs::path artDir, DiskCache* disk)
    : renderer_(renderer), dir_(std::move(artDir)), disk_(disk),
      rasteriser_(disk ? rasteriserVersion() : 0) {}

ArtCache::~ArtCache() {
    dropSizes();
    for (auto& [name, p] : pictures_)
        if (p.fixed && p.fixed != placeholder_) SDL_DestroyTexture(p.fixed);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void ArtCache::dropSizes() {
    for (auto& [name, p] : pictures_) {
        for (auto& [size, tex] : p.sizes)
            SDL_DestroyTexture(tex);
        p.sizes.clear();
    }
    sizedCount_ = 0;
}

// In the output's own layout and at the size asked for (w, h; 0: its own): the software
// renderer blends a picture whose channels sit where the output's do, at its own size,
// with its fast blitter, and any other picture pixel by pixel, every frame.
// Returns `surface` itself when it is already so, else a new surface the caller frees.
SDL_Surface* ArtCache::shaped(SDL_Surface* surface, int w, int h) {
    SDL_Surface* converted = surface->format->format == kTextureFormat
                                 ? surface
                                 : SDL_ConvertSurfaceFormat(surface, kTextureFormat, 0);
    if (!converted) return nullptr;
    // The rasteriser keeps the picture's shape, so a sprite a pixel taller than wide
    // comes back a pixel short: stretch it here, once, rather than at every copy. A
    // picture stretched further keeps its shape as rasterised and stretches when drawn.
    SDL_Surface* sized = converted;
    if (w > 0 && h > 0 && (converted->w != w || converted->h != h) &&
        std::abs(converted->w - w) <= kRoundingSlack &&
        std::abs(converted->h - h) <= kRoundingSlack) {
        sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kTextureFormat);
        if (sized && SDL_SoftStretchLinear(converted, nullptr, sized, nullptr) != 0) {
            SDL_FreeSurface(sized);
            sized = converted;
        }
        if (!sized) sized = converted;
    }
    if (sized != converted && converted != surface) SDL_FreeSurface(converted);
    return sized;
}

SDL_Texture* ArtCache::texture(SDL_Surface* surface, int w, int h) {
    SDL_Surface* sized = shaped(surface, w, h);
    if (!sized) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, sized);
    if (sized != surface) SDL_FreeSurface(sized);
    return tex;
}

SDL_Texture* ArtCache::placeholder() {
    if (placeholder_) return placeholder_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            const SDL_Rect px{x, y, 1, 1};
            SDL_FillRect(s, &px,
                         magenta ? SDL_MapRGBA(s->format, 255, 0, 255, 255)
                                 : SDL_MapRGBA(s->format, 0, 0, 0, 255));
        }
    placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
    return placeholder_;
}

namespace {
// An SVG file is XML text with an <svg> root near its start; anything else (a PNG or a JPEG
// renamed, a binary file) is refused before it reaches a loader.
bool looksLikeSvg(const std::string& text) {
    const std::size_t root = text.find("<svg");
    if (root == std::string::npos || root > 4096) return false;
    for (std::size_t i = 0; i < root; ++i)
        if (text[i] == '\0') return false;
    return true;
}
} // namespace

ArtCache::Picture& ArtCache::picture(std::string_view name) {
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second;
    Picture p;
    const fs::path svg = dir_ / (std::string(name) + ".svg");
    const fs::path png = dir_ / (std::string(name) + ".png");
    std::error_code ec;
    if (fs::exists(svg, ec)) {
        FileRead read = readFileChecked(svg);
        p.svg = std::move(read.text);
        if (read.status != FileRead::Status::Ok) {
            Log::warning("picture " + svg.string() + " " + cannotRead(read.reason) +
                         "; drawing a placeholder");
        } else if (p.svg.empty()) {
            Log::warning("picture " + svg.string() + " is empty; drawing a placeholder");
        } else if (!looksLikeSvg(p.svg)) {
            // Each file goes to the loader its name promises, never to one that guesses.
            Log::warning("picture " + svg.string() +
                         " holds no SVG picture (another format's bytes?); drawing a placeholder");
            p.svg.clear();
        }
        const std::size_t root = p.svg.find("<svg");
        const std::size_t rootEnd = root == std::string::npos ? root : p.svg.find('>', root);
        p.stretchable = rootEnd != std::string::npos &&
                        p.svg.substr(root, rootEnd - root).find("preserveAspectRatio=\"none\"") !=
                            std::string::npos;
        if (disk_ && !p.svg.empty()) p.source = CacheKeyBuilder("svg").bytes(p.svg).done();
    } else if (fs::exists(png, ec)) {
        const FileRead read = readFileChecked(png);
        const std::string& bytes = read.text;
        if (read.status != FileRead::Status::Ok) {
            Log::warning("picture " + png.string() + " " + cannotRead(read.reason) +
                         "; drawing a placeholder");
        } else if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0) {
            Log::warning("picture " + png.string() +
                         " holds no PNG picture (another format's bytes?); drawing a placeholder");
        } else {
            SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            SDL_Surface* surface = source ? IMG_LoadPNG_RW(source) : nullptr;
            if (source) SDL_RWclose(source);
            if (surface) {
                p.fixed = texture(surface, 0, 0);
                SDL_FreeSurface(surface);
            }
            if (!p.fixed)
                Log::warning("picture " + png.string() + " cannot be read (" + IMG_GetError() +
                             "); drawing a placeholder");
        }
    } else {
        Log::warning("no picture " + svg.string() + " (or .png); drawing a placeholder");
    }
    if (p.svg.empty() && !p.fixed) p.fixed = placeholder();
    return pictures_.emplace(std::string(name), std::move(p)).first->second;
}

SDL_Point ArtCache::naturalSize(std::string_view name) {
    Picture& p = picture(name);
    if (p.natural.x > 0) return p.natural;
    // Most pictures say their size plainly: learning it costs no rasterising at all.
    if (const auto stated = statedSize(p.svg)) return p.natural = *stated;
    // Learning an SVG's own size rasterises it whole: kept like its pixels.
    const CacheKey key = CacheKeyBuilder("svg natural size")
                             .number(kKeptFormat)
                             .number(rasteriser_)
                             .key(p.source)
                             .done();
    if (disk_ && !p.svg.empty())
        if (auto kept = disk_->read(key); kept && kept->payload().size() == sizeof(KeptSize)) {
            KeptSize size;
            std::memcpy(&size, kept->payload().data(), sizeof size);
            if (size.w > 0 && size.h > 0 && size.w <= kMaxKeptSide && size.h <= kMaxKeptSide) {
                p.natural = {static_cast<int>(size.w), static_cast<int>(size.h)};
                return p.natural;
            }
        }
    if (!p.svg.empty()) {
        SDL_RWops* source = SDL_RWFromConstMem(p.svg.data(), static_cast<int>(p.svg.size()));
        if (SDL_Surface* s = source ? IMG_LoadSVG_RW(source) : nullptr) {
            p.natural = {s->w, s->h};
            SDL_FreeSurface(s);
            if (disk_ && p.natural.x > 0 && p.natural.y > 0) {
                const KeptSize size{static_cast<std::uint32_t>(p.natural.x),
                                    static_cast<std::uint32_t>(p.natural.y)};
                std::vector<std::uint8_t> bytes(sizeof size);
                std::memcpy(bytes.data(), &size, sizeof size);
                disk_->write(key, std::move(bytes));
            }
        }
        if (source) SDL_RWclose(source);
    } else if (p.fixed) {
        SDL_QueryTexture(p.fixed, nullptr, nullptr, &p.natural.x, &p.natural.y);
    }
    if (p.natural.x <= 0 || p.natural.y <= 0) p.natural = {1, 1};
    return p.natural;
}

bool ArtCache::stretchable(std::string_view name) {
    return picture(name).stretchable;
}

SDL_Texture* ArtCache::get(std::string_view name, int w, int h) {
    Picture& p = picture(name);
    if (p.svg.empty()) return p.fixed;
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    auto it = p.sizes.find({w, h});
    if (it != p.sizes.end()) return it->second;

    if (sizedCount_ >= kMaxSizes) dropSizes();
    SDL_Texture* tex = rasterise(p, w, h);
    if (!tex) {
        Log::warning("picture " + (dir_ / (std::string(name) + ".svg")).string() +
                     " cannot be drawn (" + SDL_GetError() + "); drawing a placeholder");
        p.svg.clear();
        p.fixed = placeholder();
        return p.fixed;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++rasterisations_;
    ++sizedCount_;
    p.sizes.emplace(std::make_pair(w, h), tex);
    return tex;
}

CacheKey ArtCache::sizeKey(const Picture& p, int w, int h) const {
    return CacheKeyBuilder("svg pixels")
        .number(kKeptFormat)
        .number(rasteriser_)
        .number(kTextureFormat)
        .number(kRoundingSlack)
        .number(w)
        .number(h)
        .key(p.source)
        .done();
}

SDL_Texture* ArtCache::readCached(const CacheKey& key) {
    auto kept = disk_->read(key);
    if (!kept) return nullptr;
    std::span<std::uint8_t> bytes = kept->payload();
    KeptSize size{};
    if (bytes.size() >= sizeof size) std::memcpy(&size, bytes.data(), sizeof size);
    const std::size_t pixels = std::size_t{size.w} * size.h * 4;
    if (size.w == 0 || size.h == 0 || size.w > kMaxKeptSide || size.h > kMaxKeptSide ||
        bytes.size() != sizeof size + pixels)
        return nullptr; // a checksum that matches over nonsense: made again, and rewritten
    const int w = static_cast<int>(size.w), h = static_cast<int>(size.h);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data() + sizeof size, w, h, 32,
                                                              w * 4, kTextureFormat);
    if (!surface) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    return tex;
}

void ArtCache::keep(const CacheKey& key, SDL_Surface* surface) {
    const KeptSize size{static_cast<std::uint32_t>(surface->w),
                        static_cast<std::uint32_t>(surface->h)};
    const std::size_t row = std::size_t{size.w} * 4;
    std::vector<std::uint8_t> bytes(sizeof size + row * size.h);
    std::memcpy(bytes.data(), &size, sizeof size);
    if (SDL_LockSurface(surface) != 0) return;
    for (std::uint32_t y = 0; y < size.h; ++y)
        std::memcpy(bytes.data() + sizeof size + y * row,
                    static_cast<const std::uint8_t*>(surface->pixels) +
                        static_cast<std::size_t>(surface->pitch) * y,
                    row);
    SDL_UnlockSurface(surface);
    disk_->write(key, std::move(bytes));
}

// The pixels kept by an earlier run when there are some; else rasterised, and kept.
SDL_Texture* ArtCache::rasterise(Picture& p, int w, int h) {
    const CacheKey key = disk_ ? sizeKey(p, w, h) : CacheKey{};
    if (disk_)
        if (SDL_Texture* tex = readCached(key)) return tex;
    // This loader leaves its source open: close it here.
    SDL_RWops* source = SDL_RWFromConstMem(p.svg.data(), static_cast<int>(p.svg.size()));
    SDL_Surface* surface = source ? IMG_LoadSizedSVG_RW(source, w, h) : nullptr;
    if (source) SDL_RWclose(source);
    if (!surface) return nullptr;
    SDL_Surface* sized = shaped(surface, w, h);
    SDL_Texture* tex = sized ? SDL_CreateTextureFromSurface(renderer_, sized) : nullptr;
    if (tex && disk_) keep(key, sized);
    if (sized && sized != surface) SDL_FreeSurface(sized);
    SDL_FreeSurface(surface);
    return tex;
}

} // namespace hp::sdl
