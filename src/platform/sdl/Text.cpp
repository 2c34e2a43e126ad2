/*
 * Finds and opens the font file, breaks text into lines and keeps a texture for each label. A
 * label goes through TextCache::get: layoutText breaks it at the reference size, renderLines draws
 * those lines at the wanted size, and paint puts the colour into the texture. Later calls with the
 * same inputs stop at the kept entry. Fonts owns the opened sizes, and the frame stamps that get
 * writes decide what sweep drops.
 */
#include "platform/sdl/Text.h"

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/sdl/Shaping.h"

#include <algorithm>

namespace hp::sdl {

namespace fs = std::filesystem;

std::optional<fs::path> findFont(const Settings& settings, const fs::path& contentDir,
                                 std::string& error) {
    // The font travels with the content, so every platform draws the same letters.
    const std::string& name = settings.font.empty() ? Settings::kDefaultFont : settings.font;
    const std::string named = "the font '" + name + "' named by the setting \"font\" in game.json";
    // Relative to the content folder, like every path in the game's data.
    if (!staysInsideFolder(name)) {
        error = named + " must be a path inside the content folder (no '..', not absolute)";
        return std::nullopt;
    }
    const fs::path p = contentDir / name;
    // Opened only to learn whether the file can be read within the size limit; the caller gets the
    // path, not the contents.
    const ReadableFile probe(p, {.maxBytes = kMaxFontBytes});
    if (probe.ok()) return p;
    error = named + " " + cannotRead(probe.reason());
    return std::nullopt;
}

std::unique_ptr<Fonts> openFonts(const Settings& settings, const fs::path& contentDir,
                                 std::string& error) {
    const auto file = findFont(settings, contentDir, error);
    if (!file) return nullptr;
    // Tried once here, so that a file that is no font is one line, not one per size; kept,
    // as the size most labels are drawn at is opened again soon after.
    auto fonts = std::make_unique<Fonts>(*file);
    if (!fonts->open(kTriedPixels)) {
        error = "the font " + file->string() + " cannot be used (" + TTF_GetError() +
                "); name another with the setting \"font\" in game.json";
        return nullptr;
    }
    return fonts;
}

// Sizes that failed to open are kept as null, so they are skipped here.
Fonts::~Fonts() {
    for (auto& [px, f] : sizes_)
        if (f) TTF_CloseFont(f);
}

// Call it only for a size not yet in the map: emplace leaves an existing entry alone, so a second
// font for that size would have no owner. A null result is stored too, which is how at() remembers
// a failure.
TTF_Font* Fonts::open(int pixels) {
    TTF_Font* f = TTF_OpenFont(file_.c_str(), pixels);
    if (f) shapeFor(f, script_, rightToLeft_);
    sizes_.emplace(pixels, f);
    return f;
}

TTF_Font* Fonts::at(int pixels) {
    // Sizes outside the range share the entry at its end: 2 opens as 4 and 1000 as 512.
    pixels = std::clamp(pixels, 4, 512);
    auto it = sizes_.find(pixels);
    // This may return a remembered null, so the warning below is logged once per size, not on
    // every call.
    if (it != sizes_.end()) return it->second;
    TTF_Font* f = open(pixels);
    if (!f)
        Log::warning("font " + file_.string() + " cannot be opened at " + std::to_string(pixels) +
                     " px: " + TTF_GetError());
    return f;
}

namespace {
// Greedy: each word joins the line unless that makes it wider than `wrap`. With 10 px per
// character and a wrap of 50, "ab cd efg" keeps "ab cd" (exactly 50), then 90 is too wide, so
// "efg" starts line two; count is 2 and height twice lineSkip.
template <class Width>
TextLayout breakLines(const std::string& text, int wrap, int lineSkip, const Width& width) {
    TextLayout out;
    auto finish = [&](const std::string& line) {
        if (out.count++ > 0) out.lines += '\n';
        out.lines += line;
        out.width = std::max(out.width, width(line));
    };
    std::size_t start = 0;
    // The `<=` gives text ending in a newline its empty last line: for "a\n" start reaches 2,
    // equal to the size, and the count becomes 2.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string word = paragraph.substr(at, space - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            // A line that is still empty takes its word whatever the width, so an overlong word
            // can't loop or leave a blank line before it.
            if (wrap > 0 && !line.empty() && width(longer) > wrap) {
                finish(line);
                line = word;
            } else {
                line = longer;
            }
            at = space + 1;
        }
        finish(line);
        start = end + 1;
    }
    out.height = out.count * lineSkip;
    return out;
}
} // namespace

TextLayout layoutText(TTF_Font* font, const std::string& text, int wrap) {
    if (!font || text.empty()) return {};
    return breakLines(text, wrap, TTF_FontLineSkip(font), [&](const std::string& s) {
        int w = 0, h = 0;
        if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    });
}

TextLayout layoutText(Fonts& fonts, int pixels, const std::string& text, int wrap) {
    TTF_Font* font = fonts.at(pixels);
    if (!font || text.empty()) return {};
    return breakLines(text, wrap, lineSkip(fonts, pixels),
                      [&](const std::string& s) { return textWidth(fonts, pixels, s); });
}

// The returned reference points into the map and stays good until sweep or clear erases the entry;
// a later get with the same key may change what it holds.
const TextCache::Entry& TextCache::get(std::uint64_t key, const std::string& text,
                                       int referencePixels, int referenceWrap, int pixels,
                                       TextAlign align, SDL_Color color, Fonts* fonts) {
    Fonts& in = fonts ? *fonts : fonts_;
    Entry& e = entries_[key];
    // Stamped before any return, so empty and failed labels also survive the next sweep.
    e.frame = frame_;
    // Colour is left out of this match on purpose: a new one only needs a repaint, and a failed
    // entry has nothing to repaint.
    if (e.text == text && e.fonts == &in && e.referencePixels == referencePixels &&
        e.pixels == pixels && e.wrap == referenceWrap && e.align == align &&
        (e.texture || e.failed || text.empty())) {
        if (e.texture && (e.color.r != color.r || e.color.g != color.g || e.color.b != color.b ||
                          e.color.a != color.a))
            paint(e, color);
        return e;
    }
    release(e);
    e.text = text;
    e.referencePixels = referencePixels;
    e.pixels = pixels;
    e.wrap = referenceWrap;
    e.align = align;
    e.fonts = &in;
    e.w = e.h = 0;
    e.failed = false;
    if (text.empty()) return e;
    // A label that cannot be drawn (a font size or a text too large for a texture) is said
    // once and remembered, so it never costs a render every frame.
    auto fail = [&](const char* why) -> const Entry& {
        e.failed = true;
        ++failures_;
        Log::warning("a label of " + std::to_string(text.size()) + " characters at " +
                     std::to_string(pixels) + " px cannot be drawn (" + why + ": " +
                     TTF_GetError() + "); it shows nothing");
        return e;
    };
    TTF_Font* font = in.at(pixels);
    if (!font) return fail("no font at that size");
    // Hinting makes a font a few pixels wider or narrower at other sizes: lines broken at
    // the drawn size would wrap differently in a smaller window and overlap their
    // neighbours. Break them at the reference size, then only draw them bigger or smaller.
    const TextLayout layout = layoutText(in, referencePixels, text, referenceWrap);
    missing_ += sdl::missingGlyphs(in, pixels, text).size();
    SDL_Surface* s = renderLines(in, pixels, layout.lines, align);
    if (!s) return fail("the text cannot be laid out");
    // The entry takes over the surface if it is already ARGB8888, the layout paint reads.
    // Otherwise it owns the converted copy and the first surface is freed, even when the
    // conversion fails.
    e.shape = s->format->format == SDL_PIXELFORMAT_ARGB8888
                  ? s
                  : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (e.shape != s) SDL_FreeSurface(s);
    if (!e.shape) return fail("the text cannot be laid out");
    e.w = e.shape->w;
    e.h = e.shape->h;
    e.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, e.w, e.h);
    if (!e.texture) {
        // Frees the shape as well, so a failed entry holds no surface or texture.
        release(e);
        return fail("too large for a texture");
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    // Must come after both shape and texture are set, as paint reads one and writes the other.
    paint(e, color);
    ++renders_;
    return e;
}

// The glyphs' coverage times the colour's alpha, in the colour.
void TextCache::paint(Entry& e, SDL_Color color) {
    e.color = color;
    const int w = e.shape->w, h = e.shape->h;
    // Rows are packed here at w pixels each, while the surface's rows may be padded; hence pitch
    // for reading and w * 4 for the upload.
    painted_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const Uint32 rgb = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | color.b;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(e.shape->pixels) + y * e.shape->pitch);
        Uint32* out = painted_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            const Uint32 coverage = row[x] >> 24;
            // Adding 127 before dividing rounds to the nearest: coverage 128 at alpha 128 gives
            // 16511 / 255, so 64. Full coverage gives the colour's own alpha.
            out[x] = (((coverage * color.a + 127) / 255) << 24) | rgb;
        }
    }
    SDL_UpdateTexture(e.texture, nullptr, painted_.data(), w * 4);
}

// Nulls the pointers, so releasing an entry twice does no harm; the entry itself stays in the map.
void TextCache::release(Entry& e) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.shape) SDL_FreeSurface(e.shape);
    e.texture = nullptr;
    e.shape = nullptr;
}

// Meant to run once per frame, after the labels are fetched. An entry stamped 5 survives the sweep
// at frame 5, which moves on to 6; if no get stamps it with 6, the next sweep drops it.
void TextCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.frame != frame_) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

// The destructor comes here too, so the renderer must still exist then: destroying an SDL renderer
// frees its textures.
void TextCache::clear() {
    for (auto& [k, e] : entries_)
        release(e);
    entries_.clear();
}

} // namespace hp::sdl
