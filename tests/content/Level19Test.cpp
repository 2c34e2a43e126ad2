/*
 * Plays level 19, the old woman's house, through its buttons: the conversation, the shop and the
 * ending that follows from two earlier answers and the greed run up by buying. The House helper
 * walks from the main menu to the level and offers taps, label texts and purchases, which the
 * first three tests use to check what is on screen against the saved purse. The last test hands
 * the same visit to the bot and checks its report. The cow and horse answers live in static
 * counters that outlast a game, so they are set once the house is open, and the tests that set
 * them put them back to 0 at the end.
 */
#include "ShippedGame.h"
#include "TestWorld.h"

#include "bot/Bot.h"
#include "bot/House.h"
#include "levels/CountEvents.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SavedInts.h"
#include "platform/Translations.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLevel19 = 24;
const char* const kBubbles[] = {"Buri1", "Dukhu1", "Buri2", "Dukhu2", "Buri3", "Dukhu3"};

// Level 19 as a player reaches it: the main menu, Levels, the level's button, the loading
// screen. Everything after that is a press of a button on screen.
class House {
  public:
    // With fresh false no game is started and the save path goes unused: the walk begins in the
    // run already going, which must be standing in the main menu.
    House(shipped::Game& game, const std::filesystem::path& save, int coins, bool fresh = true)
        : game_(game) {
        if (fresh) game.start(0, 1, save);
        hp::Engine& e = engine();
        e.saved().set("Coins", coins);
        // Set before the level select opens, because its locks are worked out from this number and
        // button 19 has to be open for the tap.
        e.saved().set("LevelNo", 19);
        e.runFrames(2);
        // A constructor cannot use gtest's fatal assertions, so it just stops here; callers assert
        // that the scene is kLevel19 before they go on.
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
    std::string text(const std::string& path) {
        hp::GameObject* o = find(path);
        // A missing label yields a text naming its path, so a comparison fails with a readable
        // message instead of dereferencing null.
        return o && o->ui() ? o->ui()->text : "(no " + path + ")";
    }

    void click(const std::string& path) {
        hp::GameObject* b = find(path);
        // A fatal failure leaves only this method. The caller carries on, so a missing button
        // shows up as a failure here and in the checks that follow.
        ASSERT_TRUE(b && b->alive()) << path << " is not on screen";
        engine().input().click(*b);
        engine().runFrames(1);
    }

    // Tap, then watch the conversation frame by frame: the bubbles in the order they
    // appeared, never two at once; returns the seconds from the tap to the store.
    double talk(std::vector<std::string>& order) {
        click("House/Normal/Info");
        const double tapped = engine().time();
        // At most 1800 frames, 30 seconds at 60 a second. If the store never opens the loop still
        // ends, and the time returned is too long for the caller's check of 25 seconds.
        for (int frame = 0; frame < 60 * 30 && !shown("House/Store"); ++frame) {
            int onView = 0;
            for (const char* b : kBubbles) {
                if (!shown(std::string("House/Normal/") + b)) continue;
                ++onView;
                // A bubble stays up for many frames but is noted once, when it differs from the
                // last one noted. One that came back after another would be noted again and spoil
                // the expected order.
                if (order.empty() || order.back() != b) order.emplace_back(b);
            }
            EXPECT_LE(onView, 1) << "at " << engine().time() - tapped << " s";
            engine().runFrames(1);
        }
        // Taken before the extra frame below, which is not part of the conversation.
        const double seconds = engine().time() - tapped;
        engine().runFrames(1); // the store's first frame: its labels as a player sees them
        return seconds;
    }

    void buy(const std::string& tab, int grade) {
        // The tab comes first, since the Buy button must be on screen to be tapped: ("Soap", 4)
        // taps TabSoap, then ShelfSoap/Card4/Buy.
        click("House/Store/Tab" + tab);
        click("House/Store/Shelf" + tab + "/Card" + std::to_string(grade) + "/Buy");
    }

  private:
    shipped::Game& game_;
};

// One trip through the house: the two answers, the purse on arrival, what is bought in order, and
// the ending and greed label expected. The label is compared whole, including the space after the
// percent sign.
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
    // Both answers yes and a low greed give the good ending. One no is enough for the bad one,
    // even at 0 %, and so is a greed of exactly 60 with both answers yes.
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
        hp::Log::resetCounts();
        // A new game for each visit: within one run the greed carries over to the next visit, and
        // the figures expected here count from 0.
        shipped::Game game;
        House house(game, dir.path() / "save.json", v.coins);
        ASSERT_EQ(house.engine().sceneIndex(), kLevel19);
        // The levels that ask the questions are not played here, so their answers are written
        // straight into the counters.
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
        // The tolerance is three frames at 60 a second.
        EXPECT_NEAR(toStore, 25, 0.05);
        EXPECT_FALSE(house.shown("House/Normal"));
        EXPECT_EQ(house.text("House/Store/Purse/Amount"), std::to_string(v.coins));

        int coins = v.coins;
        for (auto [tab, grade] : v.purchases) {
            const std::string before = house.text("House/Store/Greed/Figure");
            house.buy(tab, grade);
            // Every listed purchase has to go through. A refused one would leave the purse as it
            // was and fail here, rather than only in the final figure.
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
        // The ending stays up for about five seconds: still in the house after 4.8, back in the
        // main menu by 5.1.
        house.engine().runSeconds(4.8);
        EXPECT_EQ(house.engine().sceneIndex(), kLevel19);
        house.engine().runSeconds(0.3);
        EXPECT_EQ(house.engine().sceneIndex(), 0);
        // Whatever was not spent is gone as well: the visit with 3000 coins spends 2750, and the
        // 250 left over do not survive Done.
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
    // Cow no, horse yes, and a greed of 60: two reasons must be given, and none about the horse.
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

    // A catalogue opened by the test itself. The game's element keeps its English text, as the
    // first check shows, and the Hindi comes from passing that element to say().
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
        // The block ends this helper but not the game, which goes on running for the second visit.
        House house(game, save, 150);
        std::vector<std::string> order;
        house.talk(order);
        house.buy("Box", 2); // 150 for 150: not enough
        EXPECT_TRUE(house.shown("House/Store/Notice"));
        EXPECT_EQ(house.text("House/Store/Purse/Amount"), "150");
        EXPECT_EQ(house.text("House/Store/Greed/Figure"), "0 % ");
        house.engine().runSeconds(3);
        EXPECT_FALSE(house.shown("House/Store/Notice"));
        // The price of 100 is below the purse of 150, so this one goes through and leaves 50.
        house.buy("Box", 1);
        EXPECT_EQ(house.text("House/Store/Purse/Amount"), "50");
        EXPECT_EQ(house.text("House/Store/Greed/Figure"), "2 % ");
        house.click("House/Store/Done");
        house.engine().runSeconds(5.1);
        ASSERT_EQ(house.engine().sceneIndex(), 0);
    }
    // The first visit emptied the purse, so this one is given 500 coins. Not starting afresh is
    // the point: a new start would not show that the greed is kept.
    House again(game, save, 500, false);
    ASSERT_EQ(again.engine().sceneIndex(), kLevel19);
    std::vector<std::string> order;
    again.talk(order);
    // Read before anything is bought, so the 2 can only come from the first visit's Box; the Oil
    // then adds 2 more and costs 100 of the 500.
    EXPECT_EQ(again.text("House/Store/Greed/Figure"), "2 % ");
    again.buy("Oil", 1);
    EXPECT_EQ(again.text("House/Store/Greed/Figure"), "4 % ");
    EXPECT_EQ(again.text("House/Store/Purse/Amount"), "400");
}

// A shopping trip for the bot: the answers, the purse, the greed it may reach and the ending it
// should report. The second errand has both answers yes, so only its greed can make the ending
// bad.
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
        auto visit = std::make_shared<bot::HouseVisit>();
        player.setStrategy(kLevel19, bot::oldWomansHouse({e.budget}, visit));

        bool inHouse = false;
        int houseFrames = 0;
        // Gives up after 120 seconds of play. Adding the bool counts just the frames spent in the
        // house, for the report below.
        for (int frame = 0; frame * kFrame < 120; ++frame, houseFrames += inHouse) {
            // Runs once, on the first frame in the house, so the answers are in place before the
            // bot takes its first step there.
            if (engine.sceneIndex() == kLevel19 && !inHouse) {
                inHouse = true;
                game::CountEventCow::cowCount = e.cow;
                game::CountEventScript::horseCount = e.horse;
            }
            if (inHouse && engine.sceneIndex() == 0) break;
            player.step(frame * kFrame);
            engine.frame(kFrame);
        }
        ASSERT_TRUE(inHouse);
        EXPECT_EQ(engine.sceneIndex(), 0);
        EXPECT_TRUE(visit->shopOpened);
        EXPECT_EQ(visit->ending, e.ending);
        EXPECT_GT(visit->bought, 0);
        // Strictly less, because a purchase needs a purse above the price: at least one coin is
        // always left over.
        EXPECT_LT(visit->spent, e.coins);
        // std::stof reads the leading number and stops at the rest, so "4.25 % " gives 4.25.
        const float greed = std::stof(visit->greed);
        EXPECT_LE(greed, e.budget);
        // With room for it, the bot must really reach the 60 that turns the ending bad; staying
        // under the budget alone would not show that.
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

} // namespace
