// Every shipped language, drawn as a player sees it: each label translated, fitting its
// room, and no letter shown as the font's empty box.
#include "OffscreenWorld.h"

#include "platform/content/Translations.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/sdl/Shaping.h"
#include "platform/sdl/TextFit.h"
#include "shell/LevelRecord.h"
#include "shell/Menu.h"
#include "shell/Vocabulary.h"
#include "store/Store.h"

#include <SDL_image.h>

#include <fstream>
#include <memory>

using testing_support::TempDir;

namespace {

std::string catalogues() {
    return HP_CATALOGUES;
}

// Labels with a letter in them: numbers read the same in every language.
bool hasLetters(const std::string& s) {
    // Bytes from 0x80 up belong to UTF-8 characters outside ASCII and count as letters, so "▶"
    // needs a translation while "9:59" and an empty text don't. The parameter is unsigned char
    // because std::isalpha is undefined for a negative value.
    return std::any_of(s.begin(), s.end(),
                       [](unsigned char c) { return c >= 0x80 || std::isalpha(c); });
}

// Walks an object and its children depth first and appends each label without a translation to
// out, as its path of names and the English text. It collects instead of failing, so one run gives
// the full count.
void untranslated(const hp::ObjectDesc& o, const std::string& where, const hp::Translations& words,
                  std::vector<std::string>& out) {
    if (o.ui && hasLetters(o.ui->element.text) &&
        !words.has(o.ui->element.text, o.ui->element.context))
        out.push_back(where + "/" + o.name + ": \"" + o.ui->element.text + "\"");
    // Children are visited even when the parent has no ui of its own: a plain grouping object must
    // not hide the labels below it.
    for (const auto& child : o.children)
        untranslated(child, where + "/" + o.name, words, out);
}

// A picture of one moment: a scene opened, a few frames, and the objects a player would
// have brought up by then shown.
struct Moment {
    const char* name;
    int scene;
    std::vector<std::pair<const char*, bool>> shown;
};

const Moment kMoments[] = {
    {"menu", 0, {}},
    {"start-panel", 7, {}}, // level 2 opens on its start panel
    {"cow", 20, {{"Play/StartPanel", false}, {"Play/LevelEnd", true}}},
    {"shop", 24, {{"House/Normal", false}, {"House/Store", true}}},
};

// The game's font and each language's, as --check measures with them.
struct MeasuringFonts {
    // Members are destroyed in reverse order: languages, which is built on *game, then game, then
    // media. Moving media down would end it while the fonts still exist.
    hp::sdl::MediaLibraries media;
    std::unique_ptr<hp::sdl::Fonts> game;
    std::unique_ptr<hp::sdl::LanguageFonts> languages;

    // ASSERT_ can't be used in a constructor, so a missing font is recorded as a failure and both
    // pointers stay null. The two are set together or not at all, which is why tests check only
    // game before using either.
    MeasuringFonts(const hp::Content& content, const hp::Locale& locale) {
        std::string error;
        const auto file = hp::sdl::findFont(content.settings(), content.dir(), error);
        if (!file) {
            ADD_FAILURE() << error;
            return;
        }
        game = std::make_unique<hp::sdl::Fonts>(*file);
        languages =
            std::make_unique<hp::sdl::LanguageFonts>(*game, content.dir(), locale.languages());
    }
};

class Languages : public testing::TestWithParam<std::string> {
  protected:
    sdl_test::ShippedContent c;
    hp::Locale locale;

    // Opens the catalogues and chooses the language, so words() and language() answer for the code
    // under test. A failed ASSERT here keeps the test body from running, so the bodies need not
    // check again.
    void SetUp() override {
        sdl_test::useOffscreenVideo();
        hp::Diagnostics d;
        locale.open(c.content->dir(), catalogues(), d);
        ASSERT_TRUE(d.empty()) << d.items().front().text();
        ASSERT_TRUE(locale.choose(GetParam())) << GetParam();
    }
};

TEST_P(Languages, EveryLabelOfEverySceneAndTemplateHasItsTranslation) {
    std::vector<std::string> missing;
    for (int i = 0; i < c.content->sceneCount(); ++i)
        for (const auto& root : c.content->scene(i)->roots)
            untranslated(root, c.content->scene(i)->file, locale.words(), missing);
    for (const auto& [name, t] : c.content->templates())
        untranslated(t->root, t->file, locale.words(), missing);
    // What follows << is evaluated only when the check fails, so missing.front() is not reached
    // with an empty list. The other messages that call front() rely on the same.
    EXPECT_TRUE(missing.empty()) << missing.size() << " labels, first " << missing.front()
                                 << "; run make pot and translate them";
}

TEST_P(Languages, CatalogueIsValidGettextAndCompleteAgainstTheTemplate) {
    const std::string po = c.content->dir().string() + "/locale/" + GetParam() + ".po";
    const std::string pot = c.content->dir().string() + "/locale/honestpath.pot";
    const auto check = testing_support::runCommand("msgfmt --check --output-file=/dev/null " + po);
    EXPECT_EQ(check.status, 0) << check.output;
    // Every string of the template translated, none a fuzzy guess.
    const auto complete = testing_support::runCommand("msgcmp " + po + " " + pot);
    EXPECT_EQ(complete.status, 0) << complete.output;
    const std::ifstream header(po);
    std::stringstream text;
    text << header.rdbuf();
    // The notice must stand somewhere in the catalogue, and a file that can't be read fails here
    // too. When a translation loses the notice, this expectation has to change with it.
    EXPECT_NE(text.str().find("awaiting review by a native speaker"), std::string::npos);
}

TEST_P(Languages, EveryLabelFitsItsRoomAndEveryLetterHasAGlyph) {
    MeasuringFonts measuring(*c.content, locale);
    ASSERT_TRUE(measuring.game);
    hp::sdl::Fonts& fonts = *measuring.game;
    hp::sdl::LanguageFonts& own = *measuring.languages;
    hp::Engine engine(*c.content, c.registry);
    const auto problems = hp::sdl::textThatDoesNotFit(
        engine, fonts, {&locale.words(), &own.of(locale.language()), GetParam()});
    EXPECT_TRUE(problems.empty()) << problems.size() << ", first: " << problems.front();
    // Goes over the catalogue rather than the labels, so a translation that no label shows at the
    // start is checked for glyphs too.
    for (const auto& [english, words] : locale.words().entries())
        EXPECT_TRUE(hp::sdl::missingGlyphs(own.of(locale.language()), 32, words).empty())
            << "\"" << words << "\"";
}

// Labels the game puts together as it plays, at their longest, fit their room too: the
// best times, the bad ending's reasons two at a time and its caption, the browser note.
TEST_P(Languages, PutTogetherLabelsFitTheirRoomAtTheirLongest) {
    MeasuringFonts measuring(*c.content, locale);
    ASSERT_TRUE(measuring.game);
    hp::sdl::LanguageFonts& own = *measuring.languages;
    struct Label {
        int scene;
        std::string path, phrase;
        std::vector<std::string> words;
    };
    // Eleven in all: four for the records, one best time on the level select, three pairs of
    // reasons, two captions and the browser note. They hold copies of the strings, so they outlive
    // the engine of the block below.
    std::vector<Label> labels;
    {
        hp::Engine engine(*c.content, c.registry);
        // The behaviour's own words, as the scene sets them.
        auto fields = [&]<class T>(int scene, const char* path, const T*) -> const T& {
            // T is deduced from the typed null pointer, which is never read. The result refers
            // into the scene just opened, so finish with one reference before the next call opens
            // another scene.
            engine.openScene(scene);
            hp::GameObject* o = engine.scene()->findPath(path);
            const T* b = o ? o->getBehaviour<T>() : nullptr;
            // Throws because ASSERT_ needs a function returning void and there is no T to refer to
            // here. GoogleTest reports the exception as the test's failure.
            if (!b) throw std::runtime_error(std::string("no behaviour on ") + path);
            return *b;
        };
        const int level4 = game::scene::FirstLevel + 3, house = game::scene::FirstLevel + 18;
        const auto& record =
            fields(level4, "Play/LevelEnd/Record", static_cast<const game::LevelRecord*>(nullptr));
        for (const std::string best : {"RecordTimeBest", "RecordHitsBest"}) {
            const std::string at = "Play/LevelEnd/Record/" + best;
            labels.push_back({level4, at, record.bestPhrase, {"9:59"}});
            labels.push_back({level4, at, record.newBestWord, {}});
        }
        const auto& bests = fields(game::scene::LevelSelect, "Canvas",
                                   static_cast<const game::LevelBests*>(nullptr));
        labels.push_back(
            {game::scene::LevelSelect, "Canvas/Level4/Best", bests.bestPhrase, {"9:59"}});
        const auto& store = fields(house, "House/Store", static_cast<const game::Store*>(nullptr));
        for (const std::string& friends : {store.reasonCow, store.reasonHorse, store.reasonFriends})
            labels.push_back(
                {house, "House/Store/Final/Bad/Why", "%s %s", {friends, store.reasonGreed}});
        for (const std::string& took : {store.boughtSome, store.boughtNone})
            labels.push_back({house, "House/Store/Final/Bad/Took", took, {}});
        const auto& menu =
            fields(game::scene::MainMenu, "Canvas", static_cast<const game::Menu*>(nullptr));
        labels.push_back({game::scene::MainMenu,
                          "Canvas/MoreGamesNote",
                          menu.noBrowserNote,
                          {c.content->settings().storePage}});
    }
    // The first engine ended with its block. The reset sits between the two engines, so that the
    // second doesn't start from class state the first one's scenes left behind.
    c.registry.resetClassState();
    hp::Engine engine(*c.content, c.registry);
    for (const Label& l : labels) {
        engine.openScene(l.scene);
        hp::GameObject* o = engine.scene()->findPath(l.path);
        ASSERT_TRUE(o && o->ui()) << l.path;
        hp::UiElement ui = *o->ui();
        hp::setPhrase(ui, l.phrase, l.words);
        const std::string said = locale.words().say(ui);
        // After setPhrase, ui.text holds the English, and the whole phrase is compared with it: a
        // translation spelt exactly like its English would fail as well.
        EXPECT_NE(said, ui.text) << l.path << ": still English";
        const auto t = hp::sdl::layoutText(own.of(locale.language()), static_cast<int>(ui.fontSize),
                                           said, static_cast<int>(ui.rect.w));
        // One unit of slack: in a room 600 wide, a measured width of 601 passes and 602 fails.
        // Wrapping at the room's width turns a long phrase into more lines, which the height check
        // below catches.
        EXPECT_LE(t.width, ui.rect.w + 1) << l.path << ": \"" << said << "\"";
        EXPECT_LE(t.height, ui.rect.h + 1)
            << l.path << ": \"" << said << "\", " << t.count << " lines";
    }
    c.registry.resetClassState();
}

// The main menu, a start panel, the cow's question and the shop at two window sizes, with
// no fallback box among their letters. HP_SHOT_DIR keeps the pictures, to look at.
TEST_P(Languages, MenusPanelsAndShopDrawWithoutMissingGlyphs) {
    hp::sdl::MediaLibraries media;
    std::string error;
    const auto file = hp::sdl::findFont(c.content->settings(), c.content->dir(), error);
    ASSERT_TRUE(file) << error;
    hp::sdl::Fonts fonts(*file);
    const char* keep = std::getenv("HP_SHOT_DIR");
    // The second size is 0.9 of the first both ways (1152 of 1280, 648 of 720), so the shape stays
    // 16:9 and only the scale differs.
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1152, 648}}) {
        for (const Moment& m : kMoments) {
            // Declared outside the inner block because the picture is saved after the engine and
            // renderer are gone. The two counts are copied out of the renderer for the same
            // reason.
            hp::sdl::Offscreen target(w, h);
            std::size_t missing = 0, drawn = 0;
            {
                hp::Engine engine(*c.content, c.registry);
                // The engine has a locale of its own, and the renderer draws from the engine, so
                // the language is chosen again here; choosing it in the fixture doesn't reach
                // these pictures.
                hp::Locale& spoken = engine.services().locale();
                hp::Diagnostics d;
                spoken.open(c.content->dir(), catalogues(), d);
                ASSERT_TRUE(spoken.choose(GetParam()));
                hp::sdl::Renderer renderer(target.renderer(), c.content->settings(), fonts,
                                           c.content->dir());
                engine.openScene(m.scene);
                for (int f = 0; f < 20; ++f) {
                    // Two frames run first, then the objects are switched before the third, which
                    // leaves 18 of the 20 frames drawn with them in place. A path that no longer
                    // exists stops the test.
                    if (f == 2)
                        for (const auto& [path, on] : m.shown) {
                            hp::GameObject* o = engine.scene()->findPath(path);
                            ASSERT_NE(o, nullptr) << path;
                            o->setActive(on);
                        }
                    engine.frame(1.0f / 60.0f);
                    renderer.draw(engine, 1.0f / 60.0f);
                }
                missing = renderer.text().missingGlyphs();
                drawn = renderer.text().renders();
            }
            c.registry.resetClassState();
            EXPECT_EQ(missing, 0u) << m.name << " at " << w << "x" << h;
            // Without this a blank picture would pass, since it has no missing glyphs either.
            EXPECT_GT(drawn, 3u) << m.name;
            if (keep)
                IMG_SavePNG(target.surface(), (std::string(keep) + "/" + GetParam() + "-" + m.name +
                                               "-" + std::to_string(w) + ".png")
                                                  .c_str());
        }
    }
}

// A language is covered only once its code is listed here. The code also ends the test's name,
// where GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, Languages, testing::Values("bn", "hi", "es"),
                         [](const auto& p) { return p.param; });

// The fixture's language draws in a script no shipped font has.
TEST(LanguageCheck, LettersNoFontHasAreAWarningNamingTheTextAndTheLanguage) {
    TempDir dir;
    const auto& d = dir.path();
    std::filesystem::create_directories(d / "scenes");
    std::filesystem::create_directories(d / "locale");
    std::ofstream(d / "game.json") << R"({"scenes": ["scenes/one.json"]})";
    std::ofstream(d / "scenes/one.json")
        << R"({"objects": [{"name": "Canvas", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720]},
             "children": [{"name": "Hello", "ui": {"type": "text", "rect": [0, 0, 600, 80], "text": "Hello"}}]}]})";
    std::ofstream(d / "locale/languages.json")
        << R"({"languages": [{"code": "ta", "name": "Tamil"}]})";
    // The game's own font, which has no Tamil.
    const char* shipped = std::getenv("HP_CONTENT_DIR");
    std::filesystem::create_directories(d / "fonts");
    std::filesystem::copy_file(std::filesystem::path(shipped ? shipped : "content") /
                                   hp::Settings::kDefaultFont,
                               d / hp::Settings::kDefaultFont);
    std::ofstream(d / "locale/ta.json") << R"({"language": "ta", "messages": {"Hello": "வணக்கம்"}})";
    hp::Registry registry;
    hp::Diagnostics diagnostics;
    auto content = hp::Content::load(d, registry, diagnostics);
    ASSERT_TRUE(diagnostics.empty()) << diagnostics.items().front().text();
    std::ostringstream out;
    EXPECT_EQ(hp::sdl::warnTextFit(*content, registry, out), 1) << out.str();
    // U+0BB5 is the word's first letter, வ. The expected text stops there, so the rest of the
    // warning may change freely.
    EXPECT_NE(out.str().find("locale/ta.po: the Tamil text \"வணக்கம்\" has letters no font "
                             "draws (U+0BB5"),
              std::string::npos)
        << out.str();
}

// Lines of a script and of Latin key names drawn together on one baseline, as wide as
// measured.
TEST(LanguageDrawing, MixedScriptsDrawInTheFontsThatHaveThemAsWideAsMeasured) {
    sdl_test::useOffscreenVideo();
    sdl_test::ShippedContent c;
    hp::Locale locale;
    hp::Diagnostics d;
    locale.open(c.content->dir(), catalogues(), d);
    hp::sdl::MediaLibraries media;
    std::string error;
    hp::sdl::Fonts fonts(*hp::sdl::findFont(c.content->settings(), c.content->dir(), error));
    hp::sdl::LanguageFonts own(fonts, c.content->dir(), locale.languages());
    hp::sdl::Fonts& bengali = own.of(*locale.find("bn"));
    const std::string line = "শুরু করতে Space চাপো ▶";
    const auto runs = hp::sdl::splitRuns(bengali, 32, line);
    // The four are the opening Bengali words, "Space " with its trailing blank, the next Bengali
    // word, and the arrow, which falls back to the game's font as the key name does.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].fonts, &bengali);
    EXPECT_EQ(runs[1].fonts, &fonts);
    EXPECT_EQ(runs[1].text, "Space ");
    EXPECT_EQ(runs[3].fonts, &fonts);
    EXPECT_TRUE(hp::sdl::missingGlyphs(bengali, 32, line).empty());
    SDL_Surface* s = hp::sdl::renderLines(bengali, 32, line + "\n" + line, hp::TextAlign::Left);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->w, hp::sdl::textWidth(bengali, 32, line), 2);
    // Two lines one game-font line apart, with the script's tall letters inside.
    const hp::sdl::TextLayout layout = hp::sdl::layoutText(bengali, 32, line + "\n" + line, 0);
    EXPECT_EQ(layout.count, 2);
    // Line distance comes from the game's font even though the text is laid out with the Bengali
    // one. The drawn surface may be taller than the layout, so its height has only a lower bound.
    EXPECT_EQ(layout.height, 2 * TTF_FontLineSkip(fonts.at(32)));
    EXPECT_GE(s->h, layout.height);
    SDL_FreeSurface(s);
    // The name of a language is drawn in its script whatever the language chosen.
    EXPECT_TRUE(hp::sdl::missingGlyphs(fonts, 32, "বাংলা हिन्दी").empty());
}

} // namespace
