/*
 * Turns English text into the player's language, from a single label up to the game-wide choice of
 * catalogue. A label set from a phrase keeps the phrase and its words beside the finished English,
 * so `say` can translate the parts and fill them in again in the order the other language asks. A
 * catalogue is JSON read into a hash map keyed by English, and a lookup that misses gives the
 * English back. `Locale::open` comes before `choose` for any language but English, since it fills
 * the list and folders that `choose` searches.
 */
#include "platform/content/Translations.h"

#include "platform/base/Files.h"
#include "platform/base/JsonDepth.h"
#include "platform/base/Log.h"
#include "platform/content/Diagnostics.h"
#include "platform/objects/Components.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace hp {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr char kContextEnd = '\x04';

// "Open" in context "door" becomes "door", the separator, "Open". `parse` stores catalogue keys as
// they come, so this must build the same form or lookups miss.
std::string key(const std::string& english, std::string_view context) {
    if (context.empty()) return english;
    std::string k(context);
    k += kContextEnd;
    k += english;
    return k;
}

// "es-MX", "es_MX.UTF-8" and "ES" all mean the catalogue "es".
std::string languagePart(std::string tag) {
    const std::size_t end = tag.find_first_of("-_.@");
    if (end != std::string::npos) tag.resize(end);
    std::transform(tag.begin(), tag.end(), tag.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tag;
}

} // namespace

namespace {
// Into `out`, whose room is kept: a label set again allocates nothing.
void fillPhraseInto(std::string& out, std::string_view phrase,
                    const std::vector<std::string>& words) {
    out.clear();
    // Counts plain "%s" only; numbered ones leave it alone. "%2$s %s" with words a, b gives "b a".
    std::size_t next = 0;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        // A percent sign that ends the phrase is kept, and the test guards the look at the next
        // character.
        if (phrase[i] != '%' || i + 1 == phrase.size()) {
            out += phrase[i];
            continue;
        }
        if (phrase[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // "%s" or "%N$s"; anything else is no directive of ours and reads as written.
        std::size_t at = i + 1, n = 0;
        // Stopping at four digits keeps n from overflowing: "%12345$s" stops at 1234, finds '5'
        // where '$' should be, and is written as it stands.
        while (at < phrase.size() && std::isdigit(static_cast<unsigned char>(phrase[at])) &&
               n < 1000)
            n = n * 10 + static_cast<std::size_t>(phrase[at++] - '0');
        // n > 0 turns away "%0$s", whose n - 1 would wrap around.
        const bool numbered = n > 0 && at < phrase.size() && phrase[at] == '$';
        if (numbered) ++at;
        // Only the percent sign is written here; the loop then copies the rest as ordinary text,
        // so "%5s" and "%d" come out whole.
        if (at >= phrase.size() || phrase[at] != 's' || (at != i + 1 && !numbered)) {
            out += phrase[i];
            continue;
        }
        const std::size_t which = numbered ? n - 1 : next++;
        if (which < words.size()) out += words[which];
        // Lands on the 's', which the loop's own step then passes.
        i = at;
    }
}

// Assigned into the label's own strings, not moved in: their room is kept from call to call.
template <class Words>
void assignPhrase(UiElement& ui, std::string_view phrase, const Words& words) {
    // A view passed in may point into `ui.text`, which is written last, but not into
    // `ui.phraseWords`, which is overwritten from here on.
    ui.phraseWords.resize(words.size());
    std::size_t i = 0;
    for (const auto& w : words)
        ui.phraseWords[i++].assign(w);
    ui.phrase.assign(phrase);
    fillPhraseInto(ui.text, ui.phrase, ui.phraseWords);
}
} // namespace

std::string fillPhrase(std::string_view phrase, const std::vector<std::string>& words) {
    std::string out;
    fillPhraseInto(out, phrase, words);
    return out;
}

void setText(UiElement& ui, std::string english) {
    // An empty phrase is what tells `say` that the label is plain text.
    ui.phrase.clear();
    ui.phraseWords.clear();
    if (ui.text != english) ui.text = std::move(english);
}

void setPhrase(UiElement& ui, std::string_view phrase,
               std::initializer_list<std::string_view> words) {
    assignPhrase(ui, phrase, words);
}

void setPhrase(UiElement& ui, std::string_view phrase, const std::vector<std::string>& words) {
    assignPhrase(ui, phrase, words);
}

std::string Translations::say(const UiElement& ui) const {
    if (ui.phrase.empty()) return translate(ui.text, ui.context);
    std::vector<std::string> words;
    words.reserve(ui.phraseWords.size());
    // The label's context goes with the phrase only; words are looked up without one. A number
    // such as "12" with no entry passes through unchanged.
    for (const std::string& w : ui.phraseWords)
        words.push_back(translate(w));
    return fillPhrase(translate(ui.phrase, ui.context), words);
}

std::optional<Translations> Translations::parse(const std::string& text, const std::string& file,
                                                Diagnostics& d) {
    if (jsonTooDeep(text)) {
        d.error(file, "", "nested too deeply to be a catalogue");
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value, which the next test catches.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        d.error(file, "", "not a compiled catalogue (expected a JSON object; rebuild the game)");
        return std::nullopt;
    }
    Translations t;
    auto lang = j.find("language");
    if (lang == j.end() || !lang->is_string() || lang->get<std::string>().empty()) {
        d.error(file, "language", "expected the language's code");
        return std::nullopt;
    }
    t.language_ = *lang;
    auto messages = j.find("messages");
    if (messages == j.end() || !messages->is_object()) {
        d.error(file, "messages", "expected an object of English to translated text");
        return std::nullopt;
    }
    for (auto& [english, words] : messages->items()) {
        // One bad entry is reported and left out, not fatal: that message stays in English and the
        // others still load.
        if (!words.is_string() || words.get<std::string>().empty()) {
            d.error(file, "messages: " + english, "expected the translated text");
            continue;
        }
        t.messages_.emplace(english, words.get<std::string>());
    }
    return t;
}

std::optional<Translations> Translations::load(const fs::path& file, Diagnostics& d) {
    const auto text = readFile(file);
    if (!text) {
        d.error(file.string(), "", "cannot be read");
        return std::nullopt;
    }
    return parse(*text, file.string(), d);
}

// The result refers to the map or to the argument itself, so `Locale::choose`, which replaces the
// map, ends references taken before it.
const std::string& Translations::translate(const std::string& english,
                                           std::string_view context) const {
    if (messages_.empty() || english.empty()) return english;
    auto it = context.empty() ? messages_.find(english) : messages_.find(key(english, context));
    // A miss in a context does not fall back to the entry without one.
    return it == messages_.end() ? english : it->second;
}

bool Translations::has(const std::string& english, std::string_view context) const {
    return messages_.count(key(english, context)) > 0;
}

std::vector<std::pair<std::string, std::string>> Translations::entries() const {
    std::vector<std::pair<std::string, std::string>> out(messages_.begin(), messages_.end());
    // The map has no fixed order; sorting by key makes the list the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

void Locale::open(const fs::path& contentDir, const fs::path& builtCatalogues, Diagnostics& d) {
    contentDir_ = contentDir;
    built_ = builtCatalogues;
    const fs::path file = contentDir / "locale" / "languages.json";
    std::error_code ec;
    // No list is no error: the game then has English alone.
    if (!fs::exists(file, ec)) return;
    const auto text = readFile(file);
    const std::string shown = "locale/languages.json";
    const Json j = text && !jsonTooDeep(*text) ? Json::parse(*text, nullptr, false, true) : Json();
    if (!j.is_object() || !j.contains("languages") || !j["languages"].is_array()) {
        d.error(shown, "", "expected {\"languages\": [{\"code\": ..., \"name\": ...}, ...]}");
        return;
    }
    for (std::size_t i = 0; i < j["languages"].size(); ++i) {
        const Json& l = j["languages"][i];
        const std::string where = "languages[" + std::to_string(i) + "]";
        // A missing optional key is silent, but one that is present and not a non-empty string is
        // reported, and `out` keeps its default.
        auto str = [&](const char* k, std::string& out, bool required) {
            auto it = l.is_object() ? l.find(k) : l.end();
            if (l.is_object() && it != l.end() && it->is_string() &&
                !it->get<std::string>().empty())
                out = *it;
            else if (required || (l.is_object() && it != l.end()))
                d.error(shown, where + ": " + k, "expected a non-empty string");
        };
        Language lang;
        str("code", lang.code, true);
        str("name", lang.name, true);
        str("font", lang.font, false);
        str("script", lang.script, false);
        if (l.is_object() && l.contains("rightToLeft")) {
            if (l["rightToLeft"].is_boolean())
                lang.rightToLeft = l["rightToLeft"].get<bool>();
            else
                d.error(shown, where + ": rightToLeft", "expected true or false");
        }
        // Only code and name decide whether a language is listed; a bad font, script or direction
        // is reported and the entry still goes in.
        if (lang.code.empty() || lang.name.empty()) continue;
        if (!lang.font.empty() && !fs::is_regular_file(contentDir / lang.font, ec))
            d.error(shown, where + ": font",
                    "no font file " + lang.font + " in the content folder");
        if (lang.script.size() != 4 && !lang.script.empty())
            d.error(shown, where + ": script", "expected a four-letter ISO 15924 code (\"Beng\")");
        if (lang.code == "en") {
            // English keeps slot 0, where `current_` starts, so the entry replaces the built-in
            // one instead of joining the end.
            languages_[0] = lang;
        } else if (find(lang.code)) {
            d.error(shown, where + ": code", "'" + lang.code + "' is listed twice");
        } else {
            // A catalogue not built yet is said when the language is chosen: the game
            // goes on in English.
            languages_.push_back(std::move(lang));
        }
    }
}

fs::path Locale::catalogueFile(const std::string& code) const {
    std::error_code ec;
    for (const fs::path& dir : {contentDir_ / "locale", built_}) {
        // An empty folder would make the path relative to the working directory.
        if (dir.empty()) continue;
        const fs::path p = dir / (code + ".json");
        if (fs::is_regular_file(p, ec)) return p;
    }
    return {};
}

// The pointer is into `languages_`, so a language added later may leave it dangling.
const Language* Locale::find(const std::string& code) const {
    for (const Language& l : languages_)
        if (l.code == code) return &l;
    return nullptr;
}

bool Locale::choose(const std::string& code) {
    const Language* lang = find(code);
    if (!lang) {
        Log::warning("no language '" + code + "' in this game; it goes on in " + language().name);
        return false;
    }
    // The first successful choice goes through even for English, raising `revision_` to 1; after
    // that, choosing the current language again changes nothing.
    if (lang == &language() && revision_ > 0) return true;
    // Stays empty for English, which makes `translate` return its argument.
    Translations words;
    if (lang->code != "en") {
        Diagnostics d;
        const fs::path file = catalogueFile(code);
        auto loaded = file.empty() ? std::nullopt : Translations::load(file, d);
        if (!loaded) {
            Log::warning(
                "the " + lang->name + " catalogue " +
                (file.empty()
                     ? code + ".json is missing (the build compiles it from locale/" + code + ".po)"
                     : (d.empty() ? file.string() : d.items().front().text())) +
                "; it goes on in " + language().name);
            return false;
        }
        words = std::move(*loaded);
    }
    // Nothing is changed before this point, so each failure above leaves language and catalogue as
    // they were.
    words_ = std::move(words);
    current_ = static_cast<std::size_t>(lang - languages_.data());
    ++revision_;
    return true;
}

std::string Locale::pick(const std::vector<std::string>& preferred) const {
    // The player's order wins over the list's: "fr-CA", "es-MX" in a game with only Spanish added
    // gives "es".
    for (const std::string& tag : preferred)
        if (const Language* l = find(languagePart(tag))) return l->code;
    return "en";
}

} // namespace hp
