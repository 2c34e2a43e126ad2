#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hp {

class Diagnostics;
struct UiElement;

// Marks an English message in the code for the catalogue (scripts/extract-text finds it);
// it stays English in the game's state and is translated where it is drawn.
constexpr const char* N_(const char* english) {
    return english;
}

// Puts `words` into `phrase` in the order its directives ask: "%s" takes the next word,
// "%2$s" the second, "%%" is a percent sign. A directive without its word says nothing, so a
// translation with a slip still reads.
std::string fillPhrase(std::string_view phrase, const std::vector<std::string>& words);

// What a label says, set by the code: plain English (a catalogue entry or a number), or a
// phrase put together from words, kept in English in `text` and said in the player's
// language where it is drawn.
void setText(UiElement& ui, std::string english);
void setPhrase(UiElement& ui, std::string_view phrase,
               std::initializer_list<std::string_view> words);
void setPhrase(UiElement& ui, std::string_view phrase, const std::vector<std::string>& words);

// One language the game speaks, as content/locale/languages.json lists it.
struct Language {
    std::string code;   // "bn": the catalogue's name, --lang and settings.json
    std::string name;   // in its own words: "বাংলা"
    std::string font;   // relative to the content folder; empty: the game's font
    std::string script; // ISO 15924 ("Beng"), so the shaper joins its letters right
    bool rightToLeft = false;
};

// The messages of one language: English (with its context) to the language's words.
// English itself is the empty catalogue: every text reads as it is written.
class Translations {
  public:
    // A compiled catalogue (hp-l10n compile); problems go to `d` naming the file.
    static std::optional<Translations> parse(const std::string& json, const std::string& file,
                                             Diagnostics& d);
    static std::optional<Translations> load(const std::filesystem::path& file, Diagnostics& d);

    // The words for `english` in `context`, or `english` itself when it has none: so
    // never a temporary, whose words would not outlive the call.
    const std::string& translate(const std::string& english, std::string_view context = {}) const;
    const std::string& translate(std::string&&, std::string_view = {}) const = delete;
    bool has(const std::string& english, std::string_view context = {}) const;
    // A put-together label in this language: its phrase and each of its words translated,
    // then joined. Only for a label with a phrase; others are `translate(ui.text)`.
    std::string say(const UiElement& ui) const;
    const std::string& language() const { return language_; }
    std::size_t size() const { return messages_.size(); }
    // Every translated text, for checking that the fonts can draw them.
    std::vector<std::pair<std::string, std::string>> entries() const; // {key, words}

  private:
    std::string language_;
    // "context\x04english" or "english", as gettext keys a compiled catalogue.
    std::unordered_map<std::string, std::string> messages_;
};

// The languages of the content, the one chosen and its catalogue.
class Locale {
  public:
    // Reads <content>/locale/languages.json; compiled catalogues are looked for in
    // <content>/locale/ and then in `builtCatalogues` (a build folder's). English, the
    // language the content is written in, is always there.
    void open(const std::filesystem::path& contentDir, const std::filesystem::path& builtCatalogues,
              Diagnostics& d);

    // Switches to `code`; an unknown code or a catalogue that cannot be read keeps the
    // current language, with one log line, and returns false.
    bool choose(const std::string& code);
    // The first of the system's preferred languages ("es-MX", "bn_BD") that the game
    // speaks, else English.
    std::string pick(const std::vector<std::string>& preferred) const;

    const std::vector<Language>& languages() const { return languages_; }
    const Language* find(const std::string& code) const;
    const Language& language() const { return languages_[current_]; }
    const Translations& words() const { return words_; }
    const std::string& translate(const std::string& english, std::string_view context = {}) const {
        return words_.translate(english, context);
    }
    const std::string& translate(std::string&&, std::string_view = {}) const = delete;
    // Raised by every change of language, so what was drawn in the old one is redrawn.
    int revision() const { return revision_; }
    // The compiled catalogue of `code`, or empty when there is none.
    std::filesystem::path catalogueFile(const std::string& code) const;
    const std::filesystem::path& contentDir() const { return contentDir_; }

  private:
    std::vector<Language> languages_{Language{"en", "English", "", "Latn", false}};
    std::size_t current_ = 0;
    Translations words_;
    std::filesystem::path contentDir_, built_;
    int revision_ = 0;
};

} // namespace hp
