#pragma once

#include "platform/content/Content.h"
#include "platform/objects/Components.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace hp::sdl {

// The font file: the "font" setting (relative to the content folder), else the DejaVu Sans
// shipped in content/fonts/. On failure says why in `error`, naming the setting.
std::optional<std::filesystem::path>
findFont(const Settings& settings, const std::filesystem::path& contentDir, std::string& error);

// A font file may be much larger than any other file read whole.
constexpr std::size_t kMaxFontBytes = std::size_t{64} << 20;

// The size openFonts tries the font at, and keeps it open at.
constexpr int kTriedPixels = 32;

class Fonts;
// The game's font, found and tried at a size the game draws at: what a run and --check both
// ask. Null with the one line that says why.
std::unique_ptr<Fonts> openFonts(const Settings& settings, const std::filesystem::path& contentDir,
                                 std::string& error);

// One font file opened at every pixel size in use, shaped for one script (ISO 15924,
// "Beng"; empty: the shaper's guess), with the fonts that draw what it lacks.
class Fonts {
  public:
    explicit Fonts(std::filesystem::path file, std::string script = {}, bool rightToLeft = false)
        : file_(std::move(file)), script_(std::move(script)), rightToLeft_(rightToLeft) {}
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Null when the file cannot be opened at all.
    TTF_Font* at(int pixels);
    const std::filesystem::path& file() const { return file_; }
    // Tried in turn for letters this font lacks (platform/sdl/Shaping.h).
    std::vector<Fonts*> fallbacks;
    // Lines are spaced as this font spaces them; null: as this one does.
    Fonts* spacing = nullptr;

    // Opens the font at `pixels` whatever comes of it; null when it cannot be.
    TTF_Font* open(int pixels);

  private:
    std::filesystem::path file_;
    std::string script_;
    bool rightToLeft_ = false;
    std::map<int, TTF_Font*> sizes_;
};

// A label's lines as broken at its reference size: the same breaks at every window size,
// so a label that fits at one size fits at all.
struct TextLayout {
    std::string lines; // the text with a newline at every break
    int count = 0;     // lines
    int width = 0;     // the widest line, in the font's pixels
    int height = 0;    // all lines, in the font's pixels
};
// Breaks at spaces (and at the text's own newlines) so that lines stay within `wrap`
// pixels when they can; 0 breaks only at newlines. A word wider than `wrap` keeps a line
// of its own.
TextLayout layoutText(TTF_Font* font, const std::string& text, int wrap);
// The same, measured as drawn: in `fonts` at `pixels`, letters it lacks in its fallbacks.
TextLayout layoutText(Fonts& fonts, int pixels, const std::string& text, int wrap);

// Text textures per interface element, laid out at the reference size, rendered at the
// drawn size and kept until the element's text, size, wrap width or alignment changes.
// The colour is in the texture's own pixels, drawn without tinting: the software
// renderer blends a tinted copy several times slower. A new colour (a label fading in)
// repaints the kept glyph shapes; it never renders the text again.
class TextCache {
  public:
    struct Entry {
        std::string text;
        int referencePixels = 0, pixels = 0, wrap = 0;
        TextAlign align = TextAlign::Center;
        SDL_Color color{255, 255, 255, 255};
        SDL_Surface* shape = nullptr; // the glyphs' coverage, white, for repainting
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t frame = 0;
        bool failed = false; // tried and could not be drawn: not tried again until it changes
        Fonts* fonts = nullptr;
    };

    TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextCache() { clear(); }
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The element's text texture (null texture for empty text or a failed render): lines
    // broken at `referencePixels` within `referenceWrap`, drawn at `pixels` in `color`.
    // `fonts` null: the cache's own.
    const Entry& get(std::uint64_t key, const std::string& text, int referencePixels,
                     int referenceWrap, int pixels, TextAlign align,
                     SDL_Color color = {255, 255, 255, 255}, Fonts* fonts = nullptr);
    // Forgets elements not drawn since the last sweep.
    void sweep();
    void clear();
    std::size_t renders() const { return renders_; }
    std::size_t failures() const { return failures_; }
    // Letters drawn as the font's box because no font has them, over all renders.
    std::size_t missingGlyphs() const { return missing_; }

  private:
    static void release(Entry& e);
    void paint(Entry& e, SDL_Color color);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    std::vector<Uint32> painted_; // reused: a repaint allocates nothing
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t frame_ = 1;
    std::size_t renders_ = 0, failures_ = 0, missing_ = 0;
};

} // namespace hp::sdl
