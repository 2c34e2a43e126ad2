// The catalogue as the engine reads it, and the choice of language.
#include "TestWorld.h"

#include "game/Registration.h"
#include "interface/SettingsPanel.h"
#include "platform/content/Content.h"
#include "platform/content/Translations.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// For catalogues that are meant to be good: a failed parse or any diagnostic fails the test, with
// the first message shown. EXPECT is used because gtest's ASSERT macros need a function that
// returns void. After a failure the caller therefore gets an empty Translations and runs on.
hp::Translations parsed(const std::string& json) {
    hp::Diagnostics d;
    auto t = hp::Translations::parse(json, "locale/xx.json", d);
    EXPECT_TRUE(t && d.empty()) << (d.empty() ? "" : d.items().front().text());
    return t.value_or(hp::Translations{});
}

TEST(Translations, EnglishIsTheKeyAndTheContextTellsTwoPlacesApart) {
    const auto t = parsed(R"({"language": "es", "messages": {
        "Back": "Volver", "door\u0004Back": "Detrás", "Play": "Jugar"}})");
    const std::string back = "Back", play = "Play";
    EXPECT_EQ(t.language(), "es");
    EXPECT_EQ(t.translate(back), "Volver");
    EXPECT_EQ(t.translate(back, "door"), "Detrás");
    // No words for it: the English stands, the very string given.
    const std::string english = "Not in the catalogue";
    // The addresses are compared, not the letters: without an entry translate hands back a
    // reference to its own argument. The argument must outlive the result, which is why the tests
    // pass named strings rather than temporaries.
    EXPECT_EQ(&t.translate(english), &english);
    // "Play" has an entry without a context, "Jugar", yet asking with a context nobody wrote gives
    // the English. A context does not fall back to the plain entry, and has() below agrees.
    EXPECT_EQ(t.translate(play, "unknown context"), "Play");
    EXPECT_TRUE(t.has("Back", "door"));
    EXPECT_FALSE(t.has("Play", "door"));
}

// A phrase the game fills in: the words go where each language's sentence puts them, and
// a translation with a slip in its directives still reads rather than breaks.
TEST(Translations, APhraseTakesItsWordsInTheOrderItsDirectivesAsk) {
    struct Case {
        const char* phrase;
        std::vector<std::string> words;
        const char* said;
    };
    // A directive without a number takes the next word, one with a number takes that word counted
    // from 1: "%2$s, %1$s" with "one" and "two" gives "two, one". A doubled percent sign prints
    // one.
    for (const Case& c : {
             Case{"best %s", {"1:05"}, "best 1:05"}, Case{"%s %s", {"One.", "Two."}, "One. Two."},
             Case{"%2$s, %1$s", {"one", "two"}, "two, one"},
             Case{"100%% of %s", {"it"}, "100% of it"},
             Case{"%s and %s", {"one"}, "one and "},    // a word short: nothing, not garbage
             Case{"%9$s!", {"one"}, "!"},               // a number past the words
             Case{"50% off %d%", {"x"}, "50% off %d%"}, // not ours: as written
             Case{"%s", {"%s"}, "%s"},                  // a word is never read as a phrase
         })
        EXPECT_EQ(hp::fillPhrase(c.phrase, c.words), c.said) << c.phrase;

    // Both the phrases and the words put into them have entries here, so the checks below can tell
    // whether each of them gets translated.
    const auto t = parsed(R"({"language": "es", "messages": {
        "best %s": "récord %s", "%s then %s": "%2$s antes que %1$s", "Cow.": "Vaca.",
        "Horse.": "Caballo."}})");
    hp::UiElement ui;
    // setPhrase keeps the phrase and its words and also fills the English text. say() then
    // translates the phrase to "%2$s antes que %1$s" and each word on its own, so the second word,
    // "Caballo.", comes first.
    hp::setPhrase(ui, "%s then %s", {"Cow.", "Horse."});
    // The game's own reading stays English; the drawing is the language's.
    EXPECT_EQ(ui.text, "Cow. then Horse.");
    EXPECT_EQ(t.say(ui), "Caballo. antes que Vaca.");
    hp::setPhrase(ui, "best %s", {"0:42"});
    // "0:42" has no entry in the catalogue, so it goes into the translated phrase unchanged.
    EXPECT_EQ(t.say(ui), "récord 0:42");
    // Plain text again: the phrase is gone with it.
    hp::setText(ui, "Horse.");
    EXPECT_TRUE(ui.phrase.empty() && ui.phraseWords.empty());
    // With the phrase gone, say() looks up the element's text itself.
    EXPECT_EQ(t.say(ui), "Caballo.");
}

TEST(Translations, ABrokenCatalogueSaysWhatAndWhere) {
    // where is a piece of text the first diagnostic must contain: the file, the key or the kind of
    // fault.
    struct Case {
        const char* json;
        const char* where;
    };
    for (
        const Case& c :
        {Case{"not json", "locale/xx.json: not a compiled catalogue"},
         Case{R"({"messages": {}})", "language"},
         Case{R"({"language": "xx", "messages": []})", "messages"},
         Case{R"({"language": "xx", "messages": {"Play": 3}})", "messages: Play"},
         Case{
             R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[)",
             "nested"}}) {
        hp::Diagnostics d;
        const auto t = hp::Translations::parse(c.json, "locale/xx.json", d);
        // This has to stop the test, because front() on an empty list is undefined.
        ASSERT_FALSE(d.empty()) << c.json;
        EXPECT_NE(d.items().front().text().find(c.where), std::string::npos)
            << d.items().front().text();
        // A message that is not a string must be reported by its key, but whether a catalogue
        // still comes back is left open here. In the other cases nothing may come back.
        if (std::string(c.where) != "messages: Play") {
            EXPECT_FALSE(t);
        }
    }
}

// Opens a fresh Locale on the real content before each test, so a language chosen in one does not
// carry into another. HP_CONTENT_DIR must be set in the environment. If opening reports anything,
// the fatal failure in SetUp keeps gtest from running the test body.
class LocaleOfShippedContent : public testing::Test {
  protected:
    hp::Locale locale;
    void SetUp() override {
        hp::Diagnostics d;
        locale.open(std::getenv("HP_CONTENT_DIR"), HP_CATALOGUES, d);
        ASSERT_TRUE(d.empty()) << d.items().front().text();
    }
};

TEST_F(LocaleOfShippedContent, TheFirstOfTheSystemsLanguagesThatTheGameSpeaksIsChosen) {
    struct Case {
        std::vector<std::string> preferred;
        const char* picked;
    };
    // Region, encoding and letter case do not count: "bn_BD.UTF-8" picks "bn" and "HI" picks "hi".
    // The list is taken in order, so "fr-FR" is passed over for "es", while "en-GB" wins over a
    // later "bn". With no match, or an empty list, the answer is "en".
    for (const Case& c : {Case{{"es-MX"}, "es"}, Case{{"bn_BD.UTF-8"}, "bn"}, Case{{"HI"}, "hi"},
                          Case{{"fr-FR", "es"}, "es"}, Case{{"fr", "de"}, "en"}, Case{{}, "en"},
                          Case{{"en-GB", "bn"}, "en"}})
        EXPECT_EQ(locale.pick(c.preferred), c.picked) << testing::PrintToString(c.preferred);
}

TEST_F(LocaleOfShippedContent, AnUnknownLanguageKeepsTheCurrentOneWithOneLogLine) {
    ASSERT_EQ(locale.languages().size(), 4u);
    EXPECT_EQ(locale.language().code, "en");
    const std::string play = "Play";
    ASSERT_TRUE(locale.choose("hi"));
    EXPECT_EQ(locale.translate(play), "खेलो");
    // Read after the successful choice, so that the refused one below can be shown to leave the
    // revision alone. Otherwise those who watch it would see a change that never happened.
    const int revision = locale.revision();
    testing_support::LogCapture log;
    // A code that looks like a path is treated as any other unlisted code: refused and logged
    // once, with Hindi still in force.
    EXPECT_FALSE(locale.choose("../../etc/passwd"));
    EXPECT_EQ(log.count("no language '../../etc/passwd'"), 1);
    EXPECT_EQ(locale.language().code, "hi");
    EXPECT_EQ(locale.revision(), revision);
    ASSERT_TRUE(locale.choose("en"));
    EXPECT_EQ(locale.translate(play), "Play");
}

TEST(Locale, ABrokenLanguageListNamesTheEntryAndTheKey) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "locale");
    // The first entry has two faults and both are expected, so reading goes on past a fault. The
    // entries are counted from 0 in the messages. Each temporary stream closes at the end of its
    // statement, so the files are complete before open() reads them.
    std::ofstream(dir.path() / "locale/languages.json") << R"({"languages": [
        {"code": "bn", "name": "Bangla", "font": "fonts/none.ttf", "script": "Bengali"},
        {"code": "bn", "name": "again"},
        {"name": "no code"}]})";
    std::ofstream(dir.path() / "locale/bn.json") << R"({"language": "bn", "messages": {}})";
    hp::Locale locale;
    hp::Diagnostics d;
    locale.open(dir.path(), {}, d);
    for (const char* expected :
         {"languages[0]: font: no font file fonts/none.ttf",
          "languages[0]: script: expected a four", "languages[1]: code: 'bn' is listed twice",
          "languages[2]: code: expected"})
        EXPECT_TRUE(d.contains(expected)) << expected;
    // A listed language without its compiled catalogue cannot be chosen.
    std::ofstream(dir.path() / "locale/languages.json")
        << R"({"languages": [{"code": "es", "name": "Español"}]})";
    hp::Locale other;
    hp::Diagnostics d2;
    other.open(dir.path(), {}, d2);
    // The missing catalogue is no fault when the list is opened. It shows only when the language
    // is chosen, which returns false and logs one line.
    EXPECT_TRUE(d2.empty());
    testing_support::LogCapture log;
    EXPECT_FALSE(other.choose("es"));
    EXPECT_EQ(log.count("catalogue es.json is missing"), 1);
}

// The settings' language button: the next language at once, kept for the next start.
TEST(LanguageChoice, TheSettingsButtonSpeaksTheNextLanguageAndKeepsTheChoice) {
    hp::Registry registry;
    game::registerAll(registry);
    // Called before the engine starts and again at the end, so this test neither begins with what
    // earlier ones left in the registered classes nor passes its own on.
    registry.resetClassState();
    hp::Diagnostics d;
    auto content = hp::Content::load(std::getenv("HP_CONTENT_DIR"), registry, d);
    ASSERT_TRUE(d.empty());
    hp::Engine engine(*content, registry);
    engine.services().locale().open(content->dir(), HP_CATALOGUES, d);
    engine.openScene(0);
    engine.runFrames(2, 1.0f / 60.0f);
    hp::GameObject* label = engine.scene()->findPath("Canvas/Settings/Card/Language");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->ui()->text, "English");
    auto* panel = engine.scene()->findPath("Canvas")->getBehaviour<game::SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> spoken;
    for (int i = 0; i < 4; ++i) {
        const int revision = engine.services().preferences().revision;
        panel->NextLanguage();
        // The button's work is read after one frame, by which time the label must already show the
        // new language's name.
        engine.runFrames(1, 1.0f / 60.0f);
        spoken.push_back(engine.services().preferences().language);
        EXPECT_GT(engine.services().preferences().revision, revision);
        EXPECT_EQ(label->ui()->text, engine.services().locale().language().name);
    }
    // Four presses go once round the four languages. The start is English, so it comes last, which
    // also shows that the list wraps.
    EXPECT_EQ(spoken, (std::vector<std::string>{"bn", "hi", "es", "en"}));
    registry.resetClassState();
}

} // namespace
