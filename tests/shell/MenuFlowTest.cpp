/*
 * Plays through the menus as a user would: clicks and keys go in, frames run, and the tests look
 * at the scene index, panels, saved values and label texts. A level choice travels from the
 * level-select buttons through the static Loading::scene to the loading scene, which opens it
 * after a delay. A scene change shows after a frame has run, so clicks are followed by frames
 * before the index is read. The level locks and keyboard hint are tested on small scenes built
 * from JSON strings.
 */
#include "ShellWorld.h"

#include "platform/base/SavedInts.h"
#include "platform/content/Translations.h"
#include "platform/engine/Services.h"
#include "platform/world/Input.h"
#include "shell/LevelSelect.h"
#include "shell/Loading.h"
#include "shell/Vocabulary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string_view>

using testing_support::TestWorld;

namespace {

constexpr float kQuarter = 0.25f; // exact in binary, so the 2.0 s edge is exact too

TEST(MenuFlow, MainMenuButtonsOpenTheirScenes) {
    const std::pair<const char*, int> cases[] = {{"Canvas/Play", 5},
                                                 {"Canvas/Help", 1},
                                                 {"Canvas/Credits", 2},
                                                 {"Canvas/Info", 3},
                                                 {"Canvas/Levels", 4}};
    // Each button gets a fresh world, because a click leaves the main menu and the other buttons
    // with it.
    for (auto [button, expected] : cases) {
        TestWorld w(shell_test::registerHelpers);
        shell_test::addGame(w);
        w.start(0);
        w.frames(1);
        w.click(button);
        w.frames(1);
        EXPECT_EQ(w.engine().sceneIndex(), expected) << button;
    }
}

TEST(MenuFlow, ExitQuitsAndMoreGamesOpensTheConfiguredPage) {
    TestWorld w(shell_test::registerHelpers);
    w.settings().storePage = "https://example.org/developer?id=honest";
    shell_test::addGame(w);
    w.start(0);
    w.frames(1);
    w.click("Canvas/More");
    EXPECT_EQ(w.engine().services().app().openedAddresses(),
              std::vector<std::string>{"https://example.org/developer?id=honest"});
    EXPECT_FALSE(w.engine().services().app().quitRequested());
    w.click("Canvas/Exit");
    EXPECT_TRUE(w.engine().services().app().quitRequested());
}

// More games leads to the page in the settings, or is not there at all; and a press that
// finds no browser says so on the screen, with the address, for a while.
TEST(MenuFlow, MoreGamesHidesWithoutAPageAndSaysWhenNoBrowserOpens) {
    enum Browser { Opens, None, GivesUp };
    // No launcher at all, or one that starts and then finds no browser to open.
    class Failing final : public hp::Application {
      public:
        explicit Failing(Browser b) : b_(b) {}
        // GivesUp reports failure from the third question on, so the first two look like a
        // launcher still at work. For the other kinds the count is never touched.
        bool browserFailed() override { return b_ == GivesUp && ++asked_ > 2; }

      private:
        // GivesUp answers true here, so its failure can be learned only by asking browserFailed
        // later.
        bool openInBrowser(std::string_view) override { return b_ != None; }
        Browser b_;
        int asked_ = 0;
    };
    struct Case {
        const char* page;
        Browser browser;
        bool shown, opened, noted;
    };
    // An address counts as opened even when no browser appears, so opened and noted are both true
    // in the last two cases. An empty page hides the button and opens nothing.
    const Case cases[] = {{"", Opens, false, false, false},
                          {"https://example.org/honest-path", Opens, true, true, false},
                          {"https://example.org/honest-path", None, true, true, true},
                          {"https://example.org/honest-path", GivesUp, true, true, true}};
    for (const Case& c : cases) {
        TestWorld w(shell_test::registerHelpers);
        w.settings().storePage = c.page;
        w.addScene(R"([{"name": "Canvas", "ui": {"type": "canvas"},
          "behaviours": [{"type": "Menu", "moreGamesButton": "Canvas/More",
                          "moreGamesNote": "Canvas/Note", "noteSeconds": 3}],
          "children": [
            {"name": "More", "ui": {"type": "button", "rect": [0, 0, 100, 100],
             "onClick": [{"target": "Canvas", "call": "Menu.OnMoreGames"}]}},
            {"name": "Note", "ui": {"type": "text", "rect": [0, 600, 1280, 60], "text": ""}}]}])");
        w.start(0);
        // Swapped in before the first frame, so the menu meets the failing launcher from the
        // beginning. The Opens cases keep the world's own application.
        if (c.browser != Opens) w.engine().services().setApp(std::make_unique<Failing>(c.browser));
        w.frames(1);
        const std::string what = std::string(c.page) + ", browser " + std::to_string(c.browser);
        hp::GameObject& more = w.object("Canvas/More");
        EXPECT_EQ(more.activeSelf(), c.shown) << what;
        const hp::UiElement& note = *w.object("Canvas/Note").ui();
        EXPECT_FALSE(note.visible) << what;
        // The click is sent for the hidden button too: without a page it must still open nothing.
        w.engine().input().click(more);
        // Five frames leave room for the repeated questions that GivesUp needs before it admits
        // failure.
        w.frames(5);
        EXPECT_EQ(!w.engine().services().app().openedAddresses().empty(), c.opened) << what;
        EXPECT_EQ(note.visible, c.noted) << what;
        // The rest looks at the note's wording and lifetime, which matters only where a note is
        // shown.
        if (!c.noted) continue;
        EXPECT_NE(note.text.find("No web browser could be opened"), std::string::npos);
        EXPECT_NE(note.text.find(c.page), std::string::npos) << "names the page: " << note.text;
        // Said in Spanish, the address goes where the sentence puts it.
        hp::Diagnostics d;
        hp::Locale locale;
        // The catalogues are read from the folder named by HP_CONTENT_DIR, which must be set, as
        // getenv returns null otherwise.
        locale.open(std::getenv("HP_CONTENT_DIR"), HP_CATALOGUES, d);
        ASSERT_TRUE(locale.choose("es"));
        EXPECT_EQ(locale.words().say(note),
                  "Aquí no se pudo abrir ningún navegador. Nuestra página está en " +
                      std::string(c.page));
        // The scene sets noteSeconds to 3, so 3.1 seconds on top of the frames already run is past
        // its end.
        w.seconds(3.1);
        EXPECT_FALSE(note.visible) << "and goes after a while";
    }
}

TEST(MenuFlow, HeldBackKeyShowsTheExitPanelAndReleasingDoesNotHideIt) {
    TestWorld w(shell_test::registerHelpers);
    shell_test::addGame(w);
    w.start(0);
    w.frames(2);
    hp::GameObject& panel = w.object("Canvas/ExitPanel");
    EXPECT_FALSE(panel.activeSelf());
    // The key stays down until keyUp, so it counts as held through the next frames.
    w.engine().input().keyDown("Escape");
    w.frames(1);
    EXPECT_TRUE(panel.activeSelf());
    // Hidden by its own control while the key is still down: back on the next frame.
    panel.setActive(false);
    w.frames(1);
    EXPECT_TRUE(panel.activeSelf());
    w.engine().input().keyUp("Escape");
    w.frames(3);
    EXPECT_TRUE(panel.activeSelf());
    panel.setActive(false);
    w.frames(3);
    // With the key up nothing asks for the panel, so hiding it now lasts.
    EXPECT_FALSE(panel.activeSelf());

    // A quick tap, down and up between two frames, is never seen held: it still asks.
    w.engine().input().keyDown("Escape");
    w.engine().input().keyUp("Escape");
    w.frames(1);
    EXPECT_TRUE(panel.activeSelf());
}

TEST(MenuFlow, LoadingOpensSceneSixOnTheFirstFrameStrictlyPastTwoSeconds) {
    TestWorld w(shell_test::registerHelpers);
    shell_test::addGame(w);
    w.start(0);
    w.click("Canvas/Play");
    // This frame carries out the scene change, so the loading scene's wait is counted from the
    // frames after it.
    w.frames(1, kQuarter);
    ASSERT_EQ(w.engine().sceneIndex(), 5);
    // Eight quarters make 2.0, which is not yet past the limit; the ninth makes 2.25 and opens the
    // level.
    w.frames(8, kQuarter); // exactly 2.0 s
    EXPECT_EQ(w.engine().sceneIndex(), 5);
    w.frames(1, kQuarter);
    EXPECT_EQ(w.engine().sceneIndex(), game::scene::FirstLevel);
    // No level was chosen, so the value is still 0, and the loading scene falls back to the first
    // level.
    EXPECT_EQ(game::Loading::scene, 0);
}

// The chosen level is what Play and Restart reopen, also after the next-level button
// has taken the player elsewhere.
TEST(MenuFlow, ChosenLevelIsReopenedByPlayAndRestart) {
    TestWorld w(shell_test::registerHelpers);
    shell_test::addGame(w);
    w.start(game::scene::LevelSelect);
    w.frames(1);
    // With nothing saved only level 1 is open, so the button for level 4 is switched on by hand.
    w.object("Canvas/Button4").setActive(true);
    w.click("Canvas/Button4"); // level 4 is scene 9
    EXPECT_EQ(game::Loading::scene, 9);
    // 2.2 seconds takes the loading scene past its two-second wait.
    w.seconds(2.2);
    ASSERT_EQ(w.engine().sceneIndex(), 9);

    w.click("Canvas/Pause");
    w.frames(1);
    w.click("Canvas/PausePanel/Menu");
    w.frames(1);
    ASSERT_EQ(w.engine().sceneIndex(), 0);
    // Play goes through the loading scene again and finds 9 still stored there from the level
    // choice.
    w.click("Canvas/Play");
    w.seconds(2.2);
    ASSERT_EQ(w.engine().sceneIndex(), 9);

    w.object("Canvas/LevelEnd").setActive(true);
    w.click("Canvas/LevelEnd/Next");
    w.frames(1);
    // Next leads from 9 to 12 in this test game, far enough from the chosen level to tell the two
    // apart below.
    ASSERT_EQ(w.engine().sceneIndex(), 12); // at once, no loading scene
    w.click("Canvas/Pause");
    w.frames(1);
    w.click("Canvas/PausePanel/Restart");
    w.frames(1);
    EXPECT_EQ(w.engine().sceneIndex(), game::scene::Loading);
    w.seconds(2.2);
    EXPECT_EQ(w.engine().sceneIndex(), 9);
    // Neither the next-level button nor Restart changes the choice.
    EXPECT_EQ(game::Loading::scene, 9);
}

// One row of the lock table. The count in effect and the levels opened are kept apart because they
// can differ: a saved 19 stays 19 but opens just the 18 levels there are.
struct LockCase {
    const char* fields;
    int savedLevelNo; // -1: absent
    int open;         // levels open, 1 to n
    int inEffect;     // LevelLockingSystem.LevelNo
};

TEST(LevelLocks, OpenLevelsTwoToTheCountAndStopAtTheShorterList) {
    // Level 1 is open even with a count of 0 or none at all. With Debug on, Number replaces the
    // saved count: a saved 10 with Number 3 opens levels 1 to 3.
    const LockCase cases[] = {
        {"", -1, 1, 0},
        {"", 0, 1, 0},
        {"", 1, 1, 1},
        {"", 5, 5, 5},
        {"", 19, 18, 19},
        {R"("Debug": true, "Number": 3)", 10, 3, 3},
        {R"("Debug": true, "Number": 3)", -1, 3, 3},
        // Lists of unequal length: the shorter one ends the loop.
        {R"("LockImange": ["Canvas/Lock1", "Canvas/Lock2", "Canvas/Lock3"])", 10, 3, 10},
        // An empty element leaves that one step undone.
        {R"("ButtonImage": ["Canvas/Button1", null, "Canvas/Button3"],
            "LockImange": ["Canvas/Lock1", "Canvas/Lock2", "Canvas/Lock3"])",
         10, 3, 10},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(std::string(c.fields) + " saved " + std::to_string(c.savedLevelNo));
        TestWorld w(shell_test::registerHelpers);
        w.addScene(shell_test::levelSelectScene(c.fields));
        hp::Engine& e = w.start();
        // The locks read the saved count when the scene's start runs, on the first frame.
        if (c.savedLevelNo >= 0) e.saved().set(game::key::LevelNo, c.savedLevelNo);
        w.frames(1);
        // The row with an empty element is recognised by the word null in its JSON.
        const bool nullButton = std::string(c.fields).find("null") != std::string::npos;
        for (int level = 1; level <= 18; ++level) {
            const std::string n = std::to_string(level);
            const bool open = level <= c.open;
            const bool buttonUntouched = nullButton && level == 2;
            // In that row button 2 stays hidden although level 2 is within the count.
            EXPECT_EQ(w.object("Canvas/Button" + n).activeSelf(), open && !buttonUntouched)
                << "level " << n;
            // The lock has no such exception: lock 2 is still removed, so an empty button element
            // does not stop the rest of that level's step.
            EXPECT_EQ(w.object("Canvas/Lock" + n).activeSelf(), !open) << "level " << n;
        }
        // LevelNo is static, so it can be read without finding the behaviour in the scene.
        EXPECT_EQ(game::LevelLockingSystem::LevelNo, c.inEffect);
        // Debug never writes its count back.
        EXPECT_EQ(w.engine().saved().get(game::key::LevelNo), std::max(c.savedLevelNo, 0));
    }
}

TEST(LevelLocks, PressingALowerLevelKeepsWhatWasOpened) {
    TestWorld w(shell_test::registerHelpers);
    shell_test::addGame(w);
    w.start(game::scene::LevelSelect);
    w.frames(1);
    auto& score = w.behaviour<game::LevelScoreScript>("Canvas");
    // The saved count only ever rises here: nothing becomes 1, then 10 survives a press on level
    // 2, and a press on 11 raises it to 11.
    score.LevelPressed(1);
    EXPECT_EQ(w.engine().saved().get(game::key::LevelNo), 1);
    w.engine().saved().set(game::key::LevelNo, 10);
    score.LevelPressed(2);
    EXPECT_EQ(w.engine().saved().get(game::key::LevelNo), 10);
    score.LevelPressed(11);
    EXPECT_EQ(w.engine().saved().get(game::key::LevelNo), 11);

    // The next visit shows levels 1 to 11 open.
    w.engine().loadScene(game::scene::LevelSelect);
    // The scene change takes one frame and the new scene's start follows, so two frames are run
    // before the buttons are read.
    w.frames(2);
    EXPECT_TRUE(w.object("Canvas/Button11").activeSelf());
    EXPECT_FALSE(w.object("Canvas/Button12").activeSelf());
}

// The keyboard hint names the keys the tiles carry: one row of keys, or two.
TEST(LevelKeysHint, NamesTheFirstAndLastKeyOfEachRowOfTheTiles) {
    // Ten keys fill a row, so ten tiles still read as one range, while twelve split into a to j
    // and k to l.
    const std::pair<int, const char*> cases[] = {
        {3, "Keys a to c for levels 1 to 3"},
        {10, "Keys a to j for levels 1 to 10"},
        {12, "Keys a to j for levels 1 to 10, k to l for 11 to 12"},
    };
    for (auto [count, expected] : cases) {
        std::string tiles, paths;
        // Builds two matching strings, the tile objects and their paths. A tile starts with a
        // comma because it follows the Hint object, while the first path does without one. Index
        // 11 gives Tile12 with the key l.
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i + 1), key(1, static_cast<char>('a' + i));
            tiles += R"(, {"name": "Tile)" + n + R"(", "ui": {"type": "button", "keys": [")" + key +
                     R"("]}})";
            paths += std::string(i ? ", " : "") + "\"Canvas/Tile" + n + "\"";
        }
        TestWorld w(shell_test::registerHelpers);
        w.addScene(R"([{"name": "Canvas", "ui": {"type": "canvas"}, "children": [
            {"name": "Hint", "ui": {"type": "text"}, "behaviours": [
              {"type": "LevelKeysHint", "tiles": [)" +
                   paths + R"(]},
              {"type": "DeviceHint", "touch": "Tap"}]})" +
                   tiles + "]}]");
        hp::Engine& e = w.start();
        // The hint's text depends on the device last used, so it is set before the first frame.
        e.input().setLastDevice(hp::Input::Device::Keys);
        w.frames(1);
        EXPECT_EQ(w.object("Canvas/Hint").ui()->text, expected) << count;
        // LevelKeysHint and DeviceHint share one text element, so after a switch to touch the key
        // names must give way to the touch wording on the next frame.
        e.input().setLastDevice(hp::Input::Device::Touch);
        w.frames(1);
        EXPECT_EQ(w.object("Canvas/Hint").ui()->text, "Tap") << count;
    }
}

} // namespace
