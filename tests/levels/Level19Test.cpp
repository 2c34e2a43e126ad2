// Level 19: the director alone in a small scene (the info screen, the six-bubble
// conversation, the coin balance it leaves behind), then the shipped house as a player
// and the bot reach it.

#include "LevelsWorld.h"
#include "ShippedGame.h"
#include "TestWorld.h"

#include "bot/Bot.h"
#include "bot/House.h"
#include "levels/CountEvents.h"
#include "levels/GMLevel19.h"
#include "platform/base/Log.h"
#include "platform/base/SavedInts.h"
#include "platform/content/Translations.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "platform/world/Input.h"
#include "shell/Vocabulary.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace director {

using namespace game;

// Not valid JSON until the fixture replaces the bare word COINS with a number. Info and the
// bubbles start inactive, so finding one of them shown means the director opened it.
const char* kScene = R"([
  {"name": "Canvas", "tag": "Canvas", "ui": {"type": "canvas"}, "children": [
    {"name": "Normal", "ui": {"type": "panel"}},
    {"name": "Info", "active": false, "ui": {"type": "panel"}, "children": [
      {"name": "Tap", "ui": {"type": "button", "rect": [0, 0, 1280, 720],
                             "onClick": [{"target": "Director", "call": "GMLevel19.TappedOnInfoScreen"}]}}]},
    {"name": "Buri1", "active": false, "ui": {"type": "panel"}},
    {"name": "Buri2", "active": false, "ui": {"type": "panel"}},
    {"name": "Buri3", "active": false, "ui": {"type": "panel"}},
    {"name": "Dukhu1", "active": false, "ui": {"type": "panel"}},
    {"name": "Dukhu2", "active": false, "ui": {"type": "panel"}},
    {"name": "Dukhu3", "active": false, "ui": {"type": "panel"}},
    {"name": "Store", "active": false, "ui": {"type": "panel"}}]},
  {"name": "Director", "behaviours": [{"type": "GMLevel19", "InfoScreen": "Canvas/Info",
    "BuriConvo1": "Canvas/Buri1", "BuriConvo2": "Canvas/Buri2", "BuriConvo3": "Canvas/Buri3",
    "DukhuConvo1": "Canvas/Dukhu1", "DukhuConvo2": "Canvas/Dukhu2", "DukhuConvo3": "Canvas/Dukhu3",
    "NormalCanvas": "Canvas/Normal", "StoreCanvas": "Canvas/Store", "CoinNumber": COINS}]}
])";

// In the order the conversation should show them; the test of a single tap compares its record
// with this list directly.
const std::vector<std::string> kBubbles = {"Buri1", "Dukhu1", "Buri2", "Dukhu2", "Buri3", "Dukhu3"};

// Starts the small scene and runs one frame, so the director has opened the info screen before a
// test taps it.
struct Level19 {
    explicit Level19(int coinNumber = 0) {
        std::string scene = kScene;
        // The search is case-sensitive and the word occurs once, so the key "CoinNumber" isn't
        // touched. A value of 35 yields "CoinNumber": 35.
        scene.replace(scene.find("COINS"), 5, std::to_string(coinNumber));
        w.addScene(scene);
        // Scene 1, a place to go for the test that leaves the level.
        w.addScene(R"([{"name": "MainMenu"}])");
        w.start();
        w.frames(1);
    }
    bool shown(const std::string& panel) { return w.object("Canvas/" + panel).activeSelf(); }
    // Lists the shown bubbles in kBubbles order, whatever order they were opened in.
    std::vector<std::string> bubblesShown() {
        std::vector<std::string> on;
        for (auto& b : kBubbles)
            if (shown(b)) on.push_back(b);
        return on;
    }
    testing_support::TestWorld w;
};

TEST(Level19, WithoutATapTheInfoScreenStays) {
    Level19 l;
    l.w.seconds(60);
    EXPECT_TRUE(l.shown("Info"));
    EXPECT_TRUE(l.shown("Normal"));
    EXPECT_TRUE(l.bubblesShown().empty());
    EXPECT_FALSE(l.shown("Store"));
}

TEST(Level19, OneTapPlaysTheBubblesOneAtATimeThenOpensTheStore) {
    Level19 l;
    testing_support::LogCapture log;
    hp::Engine& e = l.w.engine();
    l.w.click("Canvas/Info/Tap");
    EXPECT_EQ(log.count("Tapped"), 1);
    const double tap = e.time();

    std::vector<std::string> order;
    std::vector<double> changes;
    // -1 means not seen yet, so the loop stores only the first moment of each event.
    double infoGone = -1, storeOpen = -1;
    while (e.time() < tap + 30) {
        l.w.frames(1);
        const auto on = l.bubblesShown();
        ASSERT_LE(on.size(), 1u) << "two bubbles at " << e.time() - tap;
        // Appends only when the bubble differs from the last one recorded, so one that stays up
        // for hundreds of frames counts once.
        if (!on.empty() && (order.empty() || order.back() != on[0])) {
            order.push_back(on[0]);
            changes.push_back(e.time() - tap);
        }
        if (infoGone < 0 && !l.shown("Info")) infoGone = e.time() - tap;
        if (storeOpen < 0 && l.shown("Store")) storeOpen = e.time() - tap;
    }
    EXPECT_EQ(order, kBubbles);
    // Seconds after the tap. The bubbles stay up for 2, 3, 4, 6, 6 and 3 s, and the last wait
    // takes 22 to 25, when the store opens. The tolerance of 0.05 is about three frames at 60 per
    // second.
    const std::vector<double> expected = {1, 3, 6, 10, 16, 22};
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(changes[i], expected[i], 0.05) << kBubbles[i];
    EXPECT_NEAR(infoGone, 1, 0.05);
    EXPECT_NEAR(storeOpen, 25, 0.05);
    EXPECT_TRUE(l.bubblesShown().empty());
    EXPECT_FALSE(l.shown("Normal"));
    EXPECT_EQ(e.timeScale(), 1.0f);
}

TEST(Level19, ThePausedGameHoldsTheConversation) {
    Level19 l;
    l.w.click("Canvas/Info/Tap");
    l.w.seconds(2);
    // At 2 s the first bubble is up, due to give way at 3 s. The pause must not use up that wait:
    // 1.1 s after play resumes the conversation stands at 3.1 s, so the second bubble shows.
    l.w.engine().setTimeScale(0);
    l.w.seconds(60);
    EXPECT_EQ(l.bubblesShown(), std::vector<std::string>{"Buri1"});
    l.w.engine().setTimeScale(1);
    l.w.seconds(1.1);
    EXPECT_EQ(l.bubblesShown(), std::vector<std::string>{"Dukhu1"});
}

TEST(Level19, ASecondTapRunsASecondChainBehindTheFirst) {
    Level19 l;
    testing_support::LogCapture log;
    hp::Engine& e = l.w.engine();
    l.w.click("Canvas/Info/Tap");
    l.w.seconds(0.5);
    // Still possible because the info screen stays up for 1 s after the first tap. The second
    // chain runs half a second behind and ends at 25.5 s.
    l.w.click("Canvas/Info/Tap");
    EXPECT_EQ(log.count("Tapped"), 2);
    EXPECT_EQ(e.scheduler().liveSequences(), 2u);
    // 0.5 + 24.7 = 25.2 s after the first tap, between the two ends at 25 and 25.5; the next half
    // second passes the second one.
    l.w.seconds(24.7); // the first chain is done, the second still on its last wait
    EXPECT_TRUE(l.shown("Store"));
    EXPECT_EQ(e.scheduler().liveSequences(), 1u);
    l.w.seconds(0.5);
    EXPECT_EQ(e.scheduler().liveSequences(), 0u);
    EXPECT_TRUE(l.shown("Store"));
    EXPECT_TRUE(l.bubblesShown().empty());
}

// The saved balance is overwritten, not added to: 480 becomes 0, the CoinNumber this scene was
// built with.
TEST(Level19, LeavingTheSceneWritesCoinNumberToTheCoinBalance) {
    Level19 l;
    l.w.engine().saved().set("Coins", 480);
    l.w.engine().loadScene(1);
    l.w.frames(1);
    ASSERT_EQ(l.w.engine().sceneIndex(), 1);
    EXPECT_EQ(l.w.engine().saved().get("Coins"), 0);
}

// No scene change is needed for the write; switching the behaviour off is enough, and it happens
// before another frame runs.
TEST(Level19, DisablingTheDirectorWritesCoinNumber) {
    Level19 l(35);
    l.w.behaviour<GMLevel19>("Director").setEnabled(false);
    EXPECT_EQ(l.w.engine().saved().get("Coins"), 35);
}

} // namespace director

namespace house {

constexpr int kLevel19 = game::scene::ofLevel(19);
const char* const kBubbles[] = {"Buri1", "Dukhu1", "Buri2", "Dukhu2", "Buri3", "Dukhu3"};

// Level 19 as a player reaches it: the main menu, Levels, the level's button, the loading
// screen. Everything after that is a press of a button on screen.
class House {
  public:
    // With `fresh` false the game already running is used again, so whatever it keeps in memory
    // carries over to the second visit; `save` is then ignored. If the route fails the constructor
    // just returns, so a test must assert the scene index before going on.
    House(shipped::Game& game, const std::filesystem::path& save, int coins, bool fresh = true)
        : game_(game) {
        if (fresh) game.start(0, 1, save);
        hp::Engine& e = engine();
        // Saved before the level select opens, since that screen sets its locks from saved
        // progress and level 19's button has to be open.
        e.saved().set("Coins", coins);
        e.saved().set("LevelNo", 19);
        e.runFrames(2);
        if (e.sceneIndex() != 0) return;
        click("Canvas/Levels");
        e.runFrames(2); // the level select opens, then sets its locks
        click("Canvas/Level19");
        e.runSeconds(2.3);
    }

    hp::Engine& engine() { return game_.engine(); }
    hp::GameObject* find(const std::string& path) { return game_.find(path); }
    bool shown(const std::string& path) {
        hp::GameObject* o = find(path);
        return o && o->alive();
    }
    // A missing object or label gives a text naming its path, so a failed comparison shows what
    // was not found instead of crashing.
    std::string text(const std::string& path) {
        hp::GameObject* o = find(path);
        return o && o->ui() ? o->ui()->text : "(no " + path + ")";
    }

    // The ASSERT leaves only this method: the failure is recorded, but the calling test goes on.
    // The frame after the press lets the game respond before the caller looks.
    void click(const std::string& path) {
        hp::GameObject* b = find(path);
        ASSERT_TRUE(b && b->alive()) << path << " is not on screen";
        engine().input().click(*b);
        engine().runFrames(1);
    }

    // Tap, then watch the conversation frame by frame: the bubbles in the order they
    // appeared, never two at once; returns the seconds from the tap to the store.
    double talk(std::vector<std::string>& order) {
        click("House/Normal/Info");
        const double tapped = engine().time();
        // Gives up after 1800 frames, 30 s at 60 per second, so a store that never opens shows up
        // as a wrong time and not as an endless loop.
        for (int frame = 0; frame < 60 * 30 && !shown("House/Store"); ++frame) {
            int onView = 0;
            for (const char* b : kBubbles) {
                if (!shown(std::string("House/Normal/") + b)) continue;
                ++onView;
                if (order.empty() || order.back() != b) order.emplace_back(b);
            }
            EXPECT_LE(onView, 1) << "at " << engine().time() - tapped << " s";
            engine().runFrames(1);
        }
        // Taken before the extra frame, so that frame doesn't count towards the time to the store.
        const double seconds = engine().time() - tapped;
        engine().runFrames(1); // the store's first frame: its labels as a player sees them
        return seconds;
    }

    // The tab goes first because click() insists that the Buy button is on screen. For "Box" and 2
    // the second press goes to House/Store/ShelfBox/Card2/Buy.
    void buy(const std::string& tab, int grade) {
        click("House/Store/Tab" + tab);
        click("House/Store/Shelf" + tab + "/Card" + std::to_string(grade) + "/Buy");
    }

  private:
    shipped::Game& game_;
};

// `cow` and `horse` are the earlier answers, 1 for yes and 0 for no. `greed` is the label's exact
// text, including the space after the percent sign.
struct Visit {
    const char* what;
    int cow, horse;
    int coins;
    std::vector<std::pair<const char*, int>> purchases;
    bool good;
    std::string greed;
};

TEST(Level19, TheConversationTheShopAndTheEndingAsTheAnswersAndTheGreedDecide) {
    // Greed 60 exactly: 25 + 10 + 7 + 5 + 3 + 6 + 4, for 2750 coins.
    const std::vector<std::pair<const char*, int>> sixty = {
        {"Ornaments", 5}, {"Ornaments", 4}, {"Ornaments", 3}, {"Ornaments", 2},
        {"Ornaments", 1}, {"Box", 5},       {"Box", 3}};
    // The good ending needs both answers to be yes and a greed below 60. The last visit meets the
    // first condition and lands on 60 exactly, so it shows that the limit itself already counts as
    // too much.
    const Visit visits[] = {
        {"both yes, a little",
         1,
         1,
         400,
         {{"Soap", 1}, {"Towel", 2}, {"Soap", 4}},
         true,
         "4.25 % "},
        {"both yes, nothing", 1, 1, 0, {}, true, "0 % "},
        {"no to the horse", 1, 0, 400, {{"Soap", 1}}, false, "1 % "},
        {"no to the cow", 0, 1, 400, {}, false, "0 % "},
        {"both yes, greed 60", 1, 1, 3000, sixty, false, "60 % "},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.what);
        testing_support::TempDir dir;
        testing_support::LogCapture log;
        // The warning count is kept outside the game object, so it is reset here for the check at
        // the end to speak of this visit alone.
        hp::Log::resetCounts();
        shipped::Game game;
        House house(game, dir.path() / "save.json", v.coins);
        ASSERT_EQ(house.engine().sceneIndex(), kLevel19);
        // Set on arrival in the house, ahead of the ending that depends on them. They are static,
        // so the loop puts them back to 0 when the visit is over.
        game::CountEventCow::cowCount = v.cow;
        game::CountEventScript::horseCount = v.horse;

        // Before anything is bought, the info screen says the purse is spent here.
        ASSERT_TRUE(house.shown("House/Normal/Info"));
        EXPECT_NE(house.text("House/Normal/Info/Card/Warning/Line2").find("purse"),
                  std::string::npos);
        EXPECT_FALSE(house.shown("House/Store"));
        house.engine().runSeconds(3); // no tap, nothing happens
        EXPECT_TRUE(house.shown("House/Normal/Info"));

        std::vector<std::string> order;
        const double toStore = house.talk(order);
        EXPECT_EQ(order, std::vector<std::string>(std::begin(kBubbles), std::end(kBubbles)));
        EXPECT_NEAR(toStore, 25, 0.05);
        EXPECT_FALSE(house.shown("House/Normal"));
        EXPECT_EQ(house.text("House/Store/Purse/Amount"), std::to_string(v.coins));

        // Follows the purse from one purchase to the next: the saved balance must fall, the label
        // must agree with it, and the greed figure must change with each item.
        int coins = v.coins;
        for (auto [tab, grade] : v.purchases) {
            const std::string before = house.text("House/Store/Greed/Figure");
            house.buy(tab, grade);
            EXPECT_LT(house.engine().saved().get("Coins"), coins) << tab << grade;
            coins = house.engine().saved().get("Coins");
            EXPECT_EQ(house.text("House/Store/Purse/Amount"), std::to_string(coins));
            EXPECT_NE(house.text("House/Store/Greed/Figure"), before) << tab << grade;
        }
        EXPECT_EQ(house.text("House/Store/Greed/Figure"), v.greed);

        house.click("House/Store/Done");
        EXPECT_TRUE(house.shown("House/Store/Final"));
        EXPECT_EQ(house.shown("House/Store/Final/Good"), v.good);
        EXPECT_EQ(house.shown("House/Store/Final/Bad"), !v.good);
        // The ending stays up for about 5 s: at 4.8 the house is still open, at 5.1 the main menu
        // is.
        house.engine().runSeconds(4.8);
        EXPECT_EQ(house.engine().sceneIndex(), kLevel19);
        house.engine().runSeconds(0.3);
        EXPECT_EQ(house.engine().sceneIndex(), 0);
        // What wasn't spent is lost as well: the last visit brings 3000 coins, spends 2750 and
        // still leaves with 0.
        EXPECT_EQ(house.engine().saved().get("Coins"), 0);
        EXPECT_EQ(hp::Log::warningCount(), 0) << (log.lines().empty() ? "" : log.lines()[0]);
        game::CountEventCow::cowCount = game::CountEventScript::horseCount = 0;
    }
}

// The bad ending's reasons are sentences of the catalogue: in Hindi each is said in Hindi
// and they are joined as in English, and the caption over what she bought is Hindi too.
TEST(Level19, TheBadEndingGivesItsReasonsInThePlayersLanguage) {
    testing_support::TempDir dir;
    shipped::Game game;
    House house(game, dir.path() / "save.json", 3000);
    ASSERT_EQ(house.engine().sceneIndex(), kLevel19);
    // No to the cow together with a greed of 60 gives two reasons, so the joining of sentences is
    // tested too. The horse was helped and must not be mentioned.
    game::CountEventCow::cowCount = 0;
    game::CountEventScript::horseCount = 1;
    std::vector<std::string> order;
    house.talk(order);
    // Greed 60: 25 + 10 + 7 + 5 + 3 + 6 + 4.
    const std::pair<const char*, int> sixty[] = {
        {"Ornaments", 5}, {"Ornaments", 4}, {"Ornaments", 3}, {"Ornaments", 2},
        {"Ornaments", 1}, {"Box", 5},       {"Box", 3}};
    for (auto [tab, grade] : sixty)
        house.buy(tab, grade);
    house.click("House/Store/Done");
    ASSERT_TRUE(house.shown("House/Store/Final/Bad"));

    // A locale of the test's own, opened beside the game. The label keeps its English text, and
    // say() gives the Hindi for it, so both can be checked on one element.
    hp::Locale locale;
    hp::Diagnostics d;
    locale.open(shipped::contentDir(), HP_CATALOGUES, d);
    ASSERT_TRUE(locale.choose("hi"));
    const hp::UiElement& why = *house.find("House/Store/Final/Bad/Why")->ui();
    EXPECT_EQ(why.text, "The hungry cow by the fence went without her help. "
                        "She took much more than she needed.");
    EXPECT_EQ(locale.words().say(why), "बाड़ के पास की भूखी गाय को उसकी मदद नहीं मिली। "
                                       "उसने ज़रूरत से बहुत ज़्यादा लिया।");
    EXPECT_EQ(locale.words().say(*house.find("House/Store/Final/Bad/Took")->ui()),
              "वह घर यह ले गई:");
    game::CountEventCow::cowCount = game::CountEventScript::horseCount = 0;
}

// A purse not above the price: the notice says why, the purse and the figure stay. On a
// second visit in the same run the figure is where the first left it.
TEST(Level19, ARefusedPurchaseSaysWhyAndASecondVisitKeepsTheGreed) {
    testing_support::TempDir dir;
    shipped::Game game;
    const auto save = dir.path() / "save.json";
    {
        // The inner scope ends the first visit but not the game, which the second visit goes on
        // with.
        House house(game, save, 150);
        std::vector<std::string> order;
        house.talk(order);
        house.buy("Box", 2); // 150 for 150: not enough
        EXPECT_TRUE(house.shown("House/Store/Notice"));
        EXPECT_EQ(house.text("House/Store/Purse/Amount"), "150");
        EXPECT_EQ(house.text("House/Store/Greed/Figure"), "0 % ");
        // The notice has to go away by itself within 3 s.
        house.engine().runSeconds(3);
        EXPECT_FALSE(house.shown("House/Store/Notice"));
        // Costs 100 of the 150 and adds 2 % to the greed.
        house.buy("Box", 1);
        EXPECT_EQ(house.text("House/Store/Purse/Amount"), "50");
        EXPECT_EQ(house.text("House/Store/Greed/Figure"), "2 % ");
        house.click("House/Store/Done");
        house.engine().runSeconds(5.1);
        ASSERT_EQ(house.engine().sceneIndex(), 0);
    }
    // The purse is set anew to 500 while the greed stays at 2 %. Oil 1 then adds 2 more, for 4 %,
    // and costs 100.
    House again(game, save, 500, false);
    ASSERT_EQ(again.engine().sceneIndex(), kLevel19);
    std::vector<std::string> order;
    again.talk(order);
    EXPECT_EQ(again.text("House/Store/Greed/Figure"), "2 % ");
    again.buy("Oil", 1);
    EXPECT_EQ(again.text("House/Store/Greed/Figure"), "4 % ");
    EXPECT_EQ(again.text("House/Store/Purse/Amount"), "400");
}

// `budget` is the highest greed, in percent, that the bot may reach; `ending` is the word it has
// to report.
struct Errand {
    const char* what;
    int cow, horse;
    int coins;
    float budget;
    const char* ending;
};

// The bot from the level select: it taps the info screen, waits, shops within the budget
// its caller sets, presses Done and names the ending it saw; then the menu opens.
TEST(Level19, TheBotShopsWithinItsBudgetAndNamesTheEndingItSaw) {
    const Errand errands[] = {
        {"kind and careful", 1, 1, 400, 10, "good"},
        {"kind but greedy", 1, 1, 5000, 100, "bad"},
        {"careful, no to the horse", 1, 0, 400, 10, "bad"},
    };
    constexpr float kFrame = 1.0f / 60.0f;
    for (const Errand& e : errands) {
        SCOPED_TRACE(e.what);
        testing_support::LogCapture log;
        hp::Log::resetCounts();
        shipped::Game game;
        hp::Engine& engine = game.start(4, 3);
        engine.saved().set("LevelNo", 19);
        engine.saved().set("Coins", e.coins);
        bot::BotOptions options;
        options.seed = 3;
        options.chooseLevel = 19;
        bot::Bot player(engine, options);
        // Shared between the strategy, which fills it in during the visit, and the test, which
        // reads it afterwards.
        auto visit = std::make_shared<bot::HouseVisit>();
        player.setStrategy(kLevel19, bot::oldWomansHouse({e.budget}, visit));

        bool inHouse = false;
        int houseFrames = 0;
        // Stops after 120 s of game time if the bot never gets through. The increment adds
        // `inHouse` as 0 or 1, so houseFrames counts only the frames since arrival.
        for (int frame = 0; frame * kFrame < 120; ++frame, houseFrames += inHouse) {
            // Done once, in the first pass that finds the bot in the house, so the answers are in
            // place before the conversation is over.
            if (engine.sceneIndex() == kLevel19 && !inHouse) {
                inHouse = true;
                game::CountEventCow::cowCount = e.cow;
                game::CountEventScript::horseCount = e.horse;
            }
            if (inHouse && engine.sceneIndex() == 0) break;
            // The bot acts before the engine's frame, so that its input can be handled in that
            // same frame.
            player.step(frame * kFrame);
            engine.frame(kFrame);
        }
        ASSERT_TRUE(inHouse);
        EXPECT_EQ(engine.sceneIndex(), 0);
        EXPECT_TRUE(visit->shopOpened);
        EXPECT_EQ(visit->ending, e.ending);
        EXPECT_GT(visit->bought, 0);
        // Strictly less, because a purchase needs a purse above the price: the last coin can't be
        // spent.
        EXPECT_LT(visit->spent, e.coins);
        // stof reads the number at the front and stops at the space, so "4.25 % " gives 4.25.
        const float greed = std::stof(visit->greed);
        EXPECT_LE(greed, e.budget);
        // With a budget of 100 and both answers yes, only greed can bring the bad ending, so the
        // bot must really have reached 60.
        if (e.budget >= 60) {
            EXPECT_GE(greed, 60);
        }
        EXPECT_EQ(engine.saved().get("Coins"), 0);
        EXPECT_EQ(hp::Log::warningCount(), 0) << (log.lines().empty() ? "" : log.lines()[0]);
        std::cout << e.what << ": " << visit->ending << " ending, greed " << visit->greed << ", "
                  << visit->bought << " bought for " << visit->spent << " coins, " << visit->refused
                  << " refused, " << houseFrames * kFrame << " s in the house\n";
        game::CountEventCow::cowCount = game::CountEventScript::horseCount = 0;
    }
}

} // namespace house

} // namespace
