// What the shipped screens say, read as a player reads them: each card titled for what it
// asks, each tip true of the level it comes before.

#include "ShippedGame.h"

#include "platform/engine/Services.h"
#include "platform/world/Input.h"
#include "shell/Loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool mentions(const std::string& text, const std::string& word) {
    return lower(text).find(word) != std::string::npos;
}

// A question's card is titled for the one who asks, not for the level's item: a card
// titled for honey that asks her to fetch water reads as two stories.
TEST(Readability, EachQuestionCardIsTitledForTheOneWhoAsks) {
    struct Card {
        int scene;
        const char* path;
        const char* asker;
        const char* notAbout;
    };
    for (const Card& c : {Card{20, "Play/LevelEnd/CowQuestion", "cow", "basket"},
                          Card{23, "Play/LevelEnd/HorseQuestion", "horse", "honey"}}) {
        shipped::Game game;
        game.start(c.scene);
        hp::GameObject* title = game.find(std::string(c.path) + "/Title");
        ASSERT_NE(title, nullptr) << c.path;
        EXPECT_TRUE(mentions(title->ui()->text, c.asker)) << title->ui()->text;
        EXPECT_FALSE(mentions(title->ui()->text, c.notAbout)) << title->ui()->text;
    }
}

// The tip before a level is true of it, visit after visit: she walks only in level 1, so
// only there may a tip speak of walking; the house has no creatures at all.
TEST(Readability, LoadingTipsSuitTheKindOfLevelThatOpens) {
    struct Kind {
        int scene;
        const char* must;    // every tip before it says this, or ""
        const char* mustNot; // no tip before it says this
    };
    const Kind kinds[] = {{6, "", "stand"},
                          {7, "", "walk"},
                          {9, "", "walk"},
                          {20, "", "walk"},
                          {23, "", "walk"},
                          {24, "shop", "creature"},
                          {0 /* none chosen: level 1 */, "", "stand"}};
    for (const Kind& k : kinds) {
        std::set<std::string> seen;
        shipped::Game game;
        hp::Engine& engine = game.start(0);
        for (int visit = 0; visit < 6; ++visit) {
            game::Loading::scene = k.scene;
            engine.openScene(5);
            engine.runFrames(1);
            const std::string tip = game.find("Canvas/Tip")->ui()->text;
            seen.insert(tip);
            EXPECT_FALSE(tip.empty()) << "scene " << k.scene;
            EXPECT_TRUE(mentions(tip, k.must)) << "scene " << k.scene << ": " << tip;
            EXPECT_FALSE(mentions(tip, k.mustNot)) << "scene " << k.scene << ": " << tip;
        }
        if (k.scene == 7) {
            EXPECT_GT(seen.size(), 1u) << "a still level has more than one tip";
        }
    }
}

// Settings has its own switch for all sound, beside the M key: it says what it does with
// its tick, and either way of switching shows on the other.
TEST(Readability, SettingsHasAMuteSwitchOfItsOwn) {
    shipped::Game game;
    hp::Engine& engine = game.start(0);
    game.find("Canvas/Settings")->setActive(true);
    engine.runFrames(1);
    hp::GameObject* toggle = game.find("Canvas/Settings/Card/MuteRow/Toggle");
    ASSERT_NE(toggle, nullptr);
    const hp::UiElement& tick = *game.find("Canvas/Settings/Card/MuteRow/Toggle/Tick")->ui();
    hp::Preferences& prefs = engine.services().preferences();
    ASSERT_FALSE(prefs.muted);
    engine.runFrames(1);
    EXPECT_FALSE(tick.visible);
    engine.input().click(*toggle);
    engine.runFrames(1);
    EXPECT_TRUE(prefs.muted);
    EXPECT_TRUE(tick.visible);
    prefs.muted = false; // the M key
    engine.runFrames(1);
    EXPECT_FALSE(tick.visible);
}

// The main menu's lower row: More games stands there only with a page to open, and the
// row closes up around it, centred, when it is hidden.
TEST(Readability, TheMainMenuShowsMoreGamesOnlyWithAPageAndKeepsItsRowCentred) {
    shipped::Game game;
    hp::Engine& engine = game.start(0);
    engine.runFrames(2);
    const bool page = !game.content().settings().storePage.empty();
    EXPECT_EQ(shipped::shown(game, "Canvas/Row/MoreGames"), page);
    float left = 1e9f, right = -1e9f;
    for (const hp::GameObject* b : game.find("Canvas/Row")->children())
        if (b->activeSelf()) {
            const hp::Rect r = hp::uiRect(*b);
            left = std::min(left, r.x);
            right = std::max(right, r.x + r.w);
        }
    EXPECT_NEAR((left + right) / 2, 640, 1) << left << " to " << right;
}

} // namespace
