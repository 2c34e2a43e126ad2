/*
 * Splits text into stretches that a single font can draw, then measures or draws those stretches
 * side by side. splitRuns decodes the UTF-8 and picks a font for each letter; textWidth and
 * renderLines both build on it, so measured and drawn text change font at the same places.
 * missingGlyphs uses the same font search to report what would not be drawn. LanguageFonts fills
 * in the fallback lists and the line spacing that the other functions read from Fonts.
 */
#include "platform/sdl/Shaping.h"

#include "platform/base/Log.h"
#include "platform/sdl/Text.h"

#include <algorithm>
#include <cstdio>

namespace hp::sdl {

namespace {

// One UTF-8 sequence at `at`, moving past it; a broken byte reads as U+FFFD.
char32_t next(std::string_view s, std::size_t& at) {
    // The lead byte tells how many bytes follow. The caller must make sure that `at` is inside the
    // text.
    const auto b = static_cast<unsigned char>(s[at]);
    const int extra = b < 0x80         ? 0
                      : (b >> 5) == 6  ? 1
                      : (b >> 4) == 14 ? 2
                      : (b >> 3) == 30 ? 3
                                       : -1;
    // A stray continuation byte or a sequence cut off by the end of the text costs one byte, so
    // the caller's loop always moves on.
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= s.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes.
    // E0 A6 95 starts as 0, becomes 0x26, then 0x995.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto cont = static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
        if ((cont >> 6) != 2) {
            // Only the lead byte is passed, so a good letter standing right after it is still
            // read.
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return c;
}

// Letters that take the font of what stands beside them: spaces, joiners, marks that
// shape with their base.
bool neutral(char32_t c) {
    return c == ' ' || c == 0xA0 || (c >= 0x200B && c <= 0x200D) || c == 0xFEFF || c == 0xAD ||
           (c >= 0x0300 && c <= 0x036F);
}

// Not drawn at all, so never a missing glyph.
bool invisible(char32_t c) {
    // Control characters include the line break, so text of several lines can be checked whole.
    // Spaces and combining marks are not listed here and do need a glyph.
    return c < 0x20 || c == 0xFEFF || (c >= 0x200B && c <= 0x200D) || c == 0xAD;
}

bool has(Fonts& f, int pixels, char32_t c) {
    TTF_Font* font = f.at(pixels);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

Fonts* fontFor(Fonts& fonts, int pixels, char32_t c) {
    // The fonts themselves come first, then their fallbacks in order. The fallbacks' own fallbacks
    // are not followed, so lists that point back at each other cause no loop.
    if (has(fonts, pixels, c)) return &fonts;
    for (Fonts* f : fonts.fallbacks)
        if (f && has(*f, pixels, c)) return f;
    return nullptr;
}

SDL_Surface* argb(SDL_Surface* s) {
    // Takes over the surface: it is either handed back or freed after conversion. Null passes
    // through, and a failed conversion also gives null.
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

} // namespace

void shapeFor(TTF_Font* font, const std::string& script, bool rightToLeft) {
    // Shared by all fonts, so the warning is logged once in the life of the program.
    static bool told = false;
    bool ok = true;
    if (!script.empty()) ok = TTF_SetFontScriptName(font, script.c_str()) == 0;
    // The call stands before `&& ok` so that the direction is set even when the script was
    // refused.
    if (rightToLeft) ok = TTF_SetFontDirection(font, TTF_DIRECTION_RTL) == 0 && ok;
    if (!ok && !told) {
        told = true;
        Log::warning("this SDL2_ttf cannot shape text (" + std::string(TTF_GetError()) +
                     "); Bengali and Devanagari letters will not join right");
    }
}

std::vector<Run> splitRuns(Fonts& fonts, int pixels, std::string_view line) {
    std::vector<Run> runs;
    std::size_t at = 0;
    Fonts* current = nullptr;
    std::string pending; // neutral letters waiting for the font after them
    while (at < line.size()) {
        const std::size_t start = at;
        const char32_t c = next(line, at);
        // Runs keep the original bytes, broken ones included; the decoded letter serves only to
        // choose the font.
        const std::string_view bytes = line.substr(start, at - start);
        if (neutral(c)) {
            (current ? runs.back().text : pending) += bytes;
            continue;
        }
        Fonts* f = fontFor(fonts, pixels, c);
        // A letter that no font has stays in the run it stands in, as changing font for it would
        // split the text for nothing.
        if (!f) f = current ? current : &fonts;
        if (f != current) {
            // Only the first run can receive pending letters, since later neutral ones join the
            // run before them. In "  A" both spaces go into the run of A.
            runs.push_back({std::move(pending), f});
            pending.clear();
            current = f;
        }
        runs.back().text += bytes;
    }
    // A line of neutral letters alone still becomes one run; an empty line has none.
    if (!pending.empty()) runs.push_back({std::move(pending), &fonts});
    return runs;
}

int lineSkip(Fonts& fonts, int pixels) {
    TTF_Font* f = (fonts.spacing ? fonts.spacing : &fonts)->at(pixels);
    if (!f) f = fonts.at(pixels);
    return f ? TTF_FontLineSkip(f) : 0;
}

int textWidth(Fonts& fonts, int pixels, const std::string& line) {
    int total = 0;
    for (const Run& r : splitRuns(fonts, pixels, line)) {
        int w = 0, h = 0;
        // Runs are measured apart and added up, as renderLines sets them side by side with no
        // kerning across the joint. A run whose font cannot be had adds nothing.
        if (TTF_Font* f = r.fonts->at(pixels); f && !r.text.empty())
            TTF_SizeUTF8(f, r.text.c_str(), &w, &h);
        total += w;
    }
    return total;
}

SDL_Surface* renderLines(Fonts& fonts, int pixels, const std::string& lines, TextAlign align) {
    TTF_Font* main = fonts.at(pixels);
    if (!main) return nullptr;
    std::vector<std::vector<Run>> split;
    bool oneFont = true;
    // The test is <= so that an empty text gives one empty line and "A\n" gives two, the last one
    // empty.
    for (std::size_t start = 0; start <= lines.size();) {
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        split.push_back(
            splitRuns(fonts, pixels, std::string_view(lines).substr(start, end - start)));
        for (const Run& r : split.back())
            oneFont = oneFont && r.fonts == &fonts;
        start = end + 1;
    }
    // Spaced as another font spaces lines: composed below, unless there is one line.
    if (oneFont && (split.size() == 1 || !fonts.spacing)) {
        TTF_SetFontWrappedAlign(main, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        // A wrap width of 0 breaks lines only where the laid-out text does.
        return argb(
            TTF_RenderUTF8_Blended_Wrapped(main, lines.c_str(), SDL_Color{255, 255, 255, 255}, 0));
    }
    // Every run on its line's baseline, the baselines one line skip apart; the picture
    // holds the tallest letters above the first and below the last.
    struct Piece {
        // Owned by the piece until the last loop below frees it.
        SDL_Surface* s;
        int ascent;
    };
    std::vector<std::vector<Piece>> drawn;
    std::vector<int> widths;
    // SDL_ttf gives the descent as a negative number, hence the sign. Starting from the main font
    // keeps the room for blank lines.
    int width = 0, above = TTF_FontAscent(main), below = -TTF_FontDescent(main);
    bool ok = true;
    for (const auto& runs : split) {
        auto& pieces = drawn.emplace_back();
        int w = 0;
        for (const Run& r : runs) {
            TTF_Font* f = r.fonts->at(pixels);
            if (!f || r.text.empty()) continue;
            SDL_Surface* s =
                argb(TTF_RenderUTF8_Blended(f, r.text.c_str(), SDL_Color{255, 255, 255, 255}));
            if (!s) {
                // The loop goes on rather than returning, so that the surfaces already made reach
                // the loop that frees them; the result is then null.
                ok = false;
                continue;
            }
            pieces.push_back({s, TTF_FontAscent(f)});
            w += s->w;
            above = std::max(above, TTF_FontAscent(f));
            below = std::max(below, s->h - TTF_FontAscent(f));
        }
        widths.push_back(w);
        width = std::max(width, w);
    }
    const int skip = lineSkip(fonts, pixels);
    // With 20 above, 6 below and a skip of 30, three lines take 20 + 6 + 60 = 86 pixels. There is
    // at least one line, so the subtraction cannot wrap.
    const int height = above + below + skip * static_cast<int>(drawn.size() - 1);
    SDL_Surface* out =
        ok ? SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                            SDL_PIXELFORMAT_ARGB8888)
           : nullptr;
    if (out) SDL_FillRect(out, nullptr, 0);
    // Runs even without a target picture, because it also frees the pieces.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const int baseline = above + skip * static_cast<int>(i);
        int x = align == TextAlign::Left    ? 0
                : align == TextAlign::Right ? width - widths[i]
                                            : (width - widths[i]) / 2;
        for (const Piece& p : drawn[i]) {
            if (out) {
                // Coverage is blended in: close lines may touch, runs never overlap.
                SDL_SetSurfaceBlendMode(p.s, SDL_BLENDMODE_BLEND);
                // A run with an ascent of 15 on a baseline at 20 starts at y 5. The blit may clip
                // this rectangle, so x advances by the surface's own width.
                SDL_Rect dst{x, baseline - p.ascent, p.s->w, p.s->h};
                SDL_BlitSurface(p.s, nullptr, out, &dst);
            }
            x += p.s->w;
            SDL_FreeSurface(p.s);
        }
    }
    return out;
}

std::vector<char32_t> missingGlyphs(Fonts& fonts, int pixels, std::string_view text) {
    std::vector<char32_t> out;
    // An empty answer therefore also means that the main font could not be had at this size.
    if (!fonts.at(pixels)) return out;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = next(text, at);
        // In the order of the text, and a letter that occurs twice is listed twice.
        if (!invisible(c) && !fontFor(fonts, pixels, c)) out.push_back(c);
    }
    return out;
}

std::string codepoints(const std::vector<char32_t>& letters) {
    std::string out;
    for (char32_t c : letters) {
        char buf[16];
        // At least four digits, more when needed: 0x41 gives U+0041 and 0x1F600 gives U+1F600.
        std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

LanguageFonts::LanguageFonts(Fonts& game, const std::filesystem::path& contentDir,
                             const std::vector<Language>& languages)
    : game_(game) {
    // Two passes, because each fallback list names fonts that must all have been made first.
    std::vector<Fonts*> all;
    for (const Language& l : languages) {
        if (l.font.empty()) continue;
        auto& f = own_[l.code];
        f = std::make_unique<Fonts>(contentDir / l.font, l.script, l.rightToLeft);
        all.push_back(f.get());
    }
    // Replaces whatever list was there. These are plain pointers to fonts owned here, so this
    // object has to live as long as the game's fonts are drawn with.
    game_.fallbacks = all;
    for (auto& [code, f] : own_) {
        f->spacing = &game_;
        f->fallbacks = {&game_};
        for (Fonts* other : all)
            if (other != f.get()) f->fallbacks.push_back(other);
    }
}

Fonts& LanguageFonts::of(const Language& language) {
    // A language that named no font of its own has no entry and is drawn with the game's.
    auto it = own_.find(language.code);
    return it == own_.end() ? game_ : *it->second;
}

} // namespace hp::sdl
