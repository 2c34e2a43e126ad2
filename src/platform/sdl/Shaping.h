#pragma once

#include "platform/content/Translations.h"
#include "platform/objects/Components.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hp::sdl {

class Fonts;

// Tells the shaper (HarfBuzz, inside SDL2_ttf) the script and direction of what `font` will
// draw: without it, Bengali and Devanagari letters neither join nor take their vowel signs
// in the right place. Says once if this SDL2_ttf cannot shape.
void shapeFor(TTF_Font* font, const std::string& script, bool rightToLeft);

// A stretch of one line drawn in one font.
struct Run {
    std::string text;
    Fonts* fonts;
};
// `line` in runs: each letter in the first of `fonts` and its fallbacks that has it; spaces,
// joiners and marks stay with their neighbours. A letter no font has stays in `fonts`.
std::vector<Run> splitRuns(Fonts& fonts, int pixels, std::string_view line);
// The line's width as drawn in runs.
int textWidth(Fonts& fonts, int pixels, const std::string& line);
// From one line's baseline to the next.
int lineSkip(Fonts& fonts, int pixels);
// Lines broken at '\n', drawn white and aligned: one call to SDL2_ttf when one font has
// every letter, else each line composed of its runs on a shared baseline. Null on failure.
SDL_Surface* renderLines(Fonts& fonts, int pixels, const std::string& lines, TextAlign align);
// The letters of `text` that neither `fonts` nor its fallbacks can draw (each would show
// as the font's empty box).
std::vector<char32_t> missingGlyphs(Fonts& fonts, int pixels, std::string_view text);
// "U+0041 U+25B6": letters as a person can look them up.
std::string codepoints(const std::vector<char32_t>& letters);

// The fonts of every language of a locale: each shaped for its script, falling back to
// the game's font and then to the other languages' (a language's own name in the settings
// is in its script whatever the language chosen). Lines are spaced as the game's font
// spaces them: the UI cuts of Noto's Indic fonts are drawn to sit in Latin line heights,
// so a label laid out for English has the room for them.
class LanguageFonts {
  public:
    LanguageFonts(Fonts& game, const std::filesystem::path& contentDir,
                  const std::vector<Language>& languages);
    LanguageFonts(const LanguageFonts&) = delete;
    LanguageFonts& operator=(const LanguageFonts&) = delete;
    // The fonts that draw `language`'s words.
    Fonts& of(const Language& language);

  private:
    Fonts& game_;
    std::map<std::string, std::unique_ptr<Fonts>> own_; // by language code
};

} // namespace hp::sdl
