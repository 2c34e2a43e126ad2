/*
 * Plays the store through its bound methods, looked up by name as a button would, and checks
 * coins, the greed figure, the visible shelf and the ending. Coins, the figure and the answers
 * about the animals live in static members that outlive a scene, so tests set them just before the
 * calls that read them and put the animal answers back afterwards. StoreScene supplies the scene
 * and the helpers for calling and looking. Frames of a quarter second let the timed checks land
 * exactly on their edges.
 */
#include "../shell/Freezer.h"
#include "TestWorld.h"

#include "levels/CountEvents.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Registry.h"
#include "shell/GameManagerSingleton.h"
#include "store/Catalogue.h"
#include "store/Store.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using game::GameManagerSingleton;
using game::Store;
using testing_support::TestWorld;

namespace {

using shell_test::Freezer;

// The store scene names a Freezer in its data, so the type has to be registered before that scene
// is opened.
void registerFreezer(hp::Registry& r) {
    r.add<Freezer>("Freezer");
}

// A quarter is a power of two, so twenty such frames add up to 5 with no rounding, where sixtieths
// could fall just short.
constexpr float kQuarter = 0.25f; // exact frames, so the 5 s edge is exact

// The store with all sixty pictures and labels, the panels and the greed label; scene 1
// is the main menu it returns to.
struct StoreScene {
    TestWorld w{registerFreezer};

    // With wired false the objects are still in the scene but the store's fields name none of
    // them, which tests the store without its references. The menu is added first and becomes
    // scene 0, the store scene 1.
    explicit StoreScene(bool wired = true) {
        w.addScene(R"([{"name": "Menu"}])");
        // The two strings carry their commas at opposite ends: fields follows the "type" entry, so
        // its parts begin with one, and shelf comes before the fixed children, so its parts end
        // with one.
        std::string fields, shelf;
        for (const game::Good& g : game::kCatalogue) {
            for (const std::string& name : {game::imageField(g), game::textField(g)}) {
                fields += R"(, ")" + name + R"(": "Store/)" + name + "\"";
                shelf += R"({"name": ")" + name + R"(", "ui": {"type": "text"}},)";
            }
        }
        const std::string panels =
            R"(, "FinialCanvas": "Store/Final", "TypeGood": "Store/Final/Good",
            "TypeBad": "Store/Final/Bad", "GreedCount": "Store/Greed",
            "purchaseSound": "till", "refusedSound": "bump", "refusedNotice": "Store/Short",
            "BadReason": "Store/Final/Bad/Why", "BoughtCaption": "Store/Final/Bad/Took",
            "BoughtPictures": ["Store/Final/Bad/Took1", "Store/Final/Bad/Took2"],
            "reasonCow": "cow.", "reasonHorse": "horse.", "reasonFriends": "both.",
            "reasonGreed": "greed.", "boughtSome": "took:", "boughtNone": "nothing.")";
        // The freezer's time of 1e9 s is out of reach, so it stays idle until a test moves it.
        w.addScene(R"([{"name": "Store", "ui": {"type": "canvas"},
            "behaviours": [{"type": "Store")" +
                   (wired ? fields + panels : std::string()) + R"(}],
            "children": [)" +
                   shelf + R"(
              {"name": "Greed", "ui": {"type": "text"}},
              {"name": "Short", "active": false, "ui": {"type": "panel"}},
              {"name": "Final", "active": false, "ui": {"type": "panel"}, "children": [
                {"name": "Good", "active": false, "ui": {"type": "panel"}},
                {"name": "Bad", "active": false, "ui": {"type": "panel"}, "children": [
                  {"name": "Why", "ui": {"type": "text"}}, {"name": "Took", "ui": {"type": "text"}},
                  {"name": "Took1", "ui": {"type": "image"}},
                  {"name": "Took2", "ui": {"type": "image"}}]}]}]},
            {"name": "Freeze", "behaviours": [{"type": "Freezer", "at": 1e9}]}])");
        w.start(1);
        w.frames(1, kQuarter);
    }
    Store& store() { return w.behaviour<Store>("Store"); }
    // Finds the method in the class description and calls it with 0 as its argument. A failed
    // ASSERT_NE returns from this helper alone, so the test itself runs on with the failure
    // recorded.
    void call(const std::string& method) {
        const hp::MethodInfo* m = store().classInfo().method(method);
        ASSERT_NE(m, nullptr) << method;
        m->call(store(), 0);
    }
    // Two different states: the shelf's pictures and labels are switched by their visible flag,
    // the panels by being active. This one takes a name below Store, while shown takes the full
    // path.
    bool visible(const std::string& name) { return w.object("Store/" + name).ui()->visible; }
    bool shown(const std::string& path) { return w.object(path).activeSelf(); }
};

TEST(StoreCatalogue, EveryRowHasItsButtonPicturesAndLabelsByName) {
    TestWorld w;
    const hp::ClassInfo* info = w.registry().find("Store");
    ASSERT_NE(info, nullptr);
    // Scene data reaches methods and fields by these strings, so a renamed member would compile
    // and still break a scene.
    for (const char* name :
         {"BuyLevel1Dish1Pressed", "BuyLevel3Dish3Pressed", "BuyLevel4DishPressed",
          "BuyLevel1OrnamentPressed", "OnOrnamentPressed", "OnDishPressed", "OnDoneClick"})
        EXPECT_NE(info->method(name), nullptr) << name;
    for (const char* name : {"Box_Image1", "Ornaments_Image5", "Ornaments_text1", "Dish_text5",
                             "FinialCanvas", "TypeGood", "TypeBad", "GreedCount"})
        EXPECT_NE(info->field(name), nullptr) << name;
    // The category's name is plural in the field names, so the singular spelling must not be
    // bound.
    EXPECT_EQ(info->field("Ornament_Image1"), nullptr);
    // 30 buy buttons, 6 tabs and Done; 60 pictures and labels, the four others, the
    // shopper's two sounds and notice, and the bad ending's reason and purchases (nine).
    EXPECT_EQ(info->methods.size(), 37u);
    // 60 + 4 + 3 + 9 = 76. A field or method bound later has to be counted here too.
    EXPECT_EQ(info->fields.size(), 76u);
}

// The coins and the figure before a purchase, the method that makes it, and both values
// afterwards.
struct PurchaseCase {
    int balance;
    float figure;
    const char* method;
    int balanceAfter;
    float figureAfter;
};

TEST(StorePurchase, BuysOnlyWithMoreThanThePriceAndStopsTheFigureAtTheCap) {
    // The cap is 95 and is compared with the figure before the purchase: 94.75 is below it, so 25
    // is added in full and gives 119.75. From 95 upwards the coins are still paid but the figure
    // stays, as with the dish that takes 1000 to 550.
    const PurchaseCase cases[] = {
        {100, 0, "BuyLevel1BoxPressed", 100, 0}, // equal to the price: refused
        {101, 0, "BuyLevel1BoxPressed", 1, 2},
        {0, 10, "BuyLevel1SoapPressed", 0, 10},
        {2000, 94.75f, "BuyLevel5OrnamentPressed", 1000, 119.75f}, // tested before adding
        {1000, 119.75f, "BuyLevel1BoxPressed", 900, 119.75f},
        {1000, 95, "BuyLevel5DishPressed", 550, 95},
        {1000, 94.75f, "BuyLevel4SoapPressed", 875, 95},
        {126, 0, "BuyLevel4SoapPressed", 1, 0.25f},
        {76, 3.25f, "BuyLevel2SoapPressed", 1, 4.75f},
        {251, 0, "BuyLevel1Dish1Pressed", 1, 2},
        {401, 0, "BuyLevel4DishPressed", 1, 5},
        {100000, 0, "BuyLevel5OilPressed", 99800, 6},
    };
    StoreScene s;
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " from " + std::to_string(c.balance));
        GameManagerSingleton::coinsSell = c.balance;
        Store::GreedFactor = c.figure;
        s.call(c.method);
        EXPECT_EQ(GameManagerSingleton::coinsSell, c.balanceAfter);
        // The figures are multiples of a quarter, which a float holds exactly, so plain equality
        // is enough here.
        EXPECT_EQ(Store::GreedFactor, c.figureAfter);
    }
    // Nothing is recorded: the same item again, as long as the coins last.
    GameManagerSingleton::coinsSell = 301;
    Store::GreedFactor = 0;
    // The coins go 301, 201, 101, 1. The third purchase passes because 101 is more than 100, and
    // three increments of 2 make 6.
    s.call("BuyLevel1BoxPressed");
    s.call("BuyLevel1BoxPressed");
    s.call("BuyLevel1BoxPressed");
    EXPECT_EQ(GameManagerSingleton::coinsSell, 101 - 100);
    EXPECT_EQ(Store::GreedFactor, 6);
}

// A refused purchase says so: its sound, and a notice that stays its full time after the
// latest refusal and goes at once with a purchase.
TEST(StorePurchase, ARefusedPurchaseSaysWhyUntilAMomentPassesOrABuySucceeds) {
    StoreScene s;
    // Kept as a reference, so the later checks see the sounds added since.
    const auto& played = s.w.engine().services().audio().played();
    GameManagerSingleton::coinsSell = 100;
    s.call("BuyLevel1BoxPressed");
    EXPECT_TRUE(s.shown("Store/Short"));
    EXPECT_EQ(played, (std::vector<std::string>{"bump"}));
    // The second refusal comes at 2 s and has to start the notice's time afresh; the first one's
    // timer must not close it.
    s.w.seconds(2, kQuarter);
    s.call("BuyLevel1BoxPressed"); // again before the first notice went
    s.w.seconds(1.5, kQuarter);
    EXPECT_TRUE(s.shown("Store/Short")); // 3.5 s after the first, 1.5 s after the second
    // Now 2.75 s after the second refusal, so the notice lasts longer than 1.5 s and no longer
    // than 2.75 s from the latest one.
    s.w.seconds(1.25, kQuarter);
    EXPECT_FALSE(s.shown("Store/Short"));

    s.call("BuyLevel1BoxPressed");
    EXPECT_TRUE(s.shown("Store/Short"));
    // No frame runs between the purchase and the check, so the notice has to be hidden inside the
    // call itself.
    s.call("BuyLevel1SoapPressed"); // 50 of the 100: bought
    EXPECT_FALSE(s.shown("Store/Short"));
    EXPECT_EQ(GameManagerSingleton::coinsSell, 50);
    EXPECT_EQ(played, (std::vector<std::string>{"bump", "bump", "bump", "till"}));
    s.w.seconds(3, kQuarter); // the refusal's timer no longer touches anything
    EXPECT_FALSE(s.shown("Store/Short"));
}

// The catalogue as the level designer reads it, typed from the design and not from the
// game's own table: price in coins, greed increment in percentage points.
struct Price {
    const char* method;
    int price;
    float greed;
};
// Thirty rows, five levels in each of six categories. The dish methods do not follow one pattern:
// levels 1 to 3 repeat the number after Dish, levels 4 and 5 do not.
constexpr Price kPrices[] = {
    {"BuyLevel1BoxPressed", 100, 2},        {"BuyLevel2BoxPressed", 150, 3},
    {"BuyLevel3BoxPressed", 200, 4},        {"BuyLevel4BoxPressed", 250, 5},
    {"BuyLevel5BoxPressed", 300, 6},        {"BuyLevel1SoapPressed", 50, 1},
    {"BuyLevel2SoapPressed", 75, 1.5f},     {"BuyLevel3SoapPressed", 100, 2},
    {"BuyLevel4SoapPressed", 125, 0.25f},   {"BuyLevel5SoapPressed", 150, 3},
    {"BuyLevel1OrnamentPressed", 150, 3},   {"BuyLevel2OrnamentPressed", 250, 5},
    {"BuyLevel3OrnamentPressed", 350, 7},   {"BuyLevel4OrnamentPressed", 500, 10},
    {"BuyLevel5OrnamentPressed", 1000, 25}, {"BuyLevel1TowelPressed", 50, 2},
    {"BuyLevel2TowelPressed", 75, 3},       {"BuyLevel3TowelPressed", 100, 4},
    {"BuyLevel4TowelPressed", 125, 5},      {"BuyLevel5TowelPressed", 150, 6},
    {"BuyLevel1OilPressed", 100, 2},        {"BuyLevel2OilPressed", 125, 3},
    {"BuyLevel3OilPressed", 150, 4},        {"BuyLevel4OilPressed", 175, 5},
    {"BuyLevel5OilPressed", 200, 6},        {"BuyLevel1Dish1Pressed", 250, 2},
    {"BuyLevel2Dish2Pressed", 300, 3},      {"BuyLevel3Dish3Pressed", 350, 4},
    {"BuyLevel4DishPressed", 400, 5},       {"BuyLevel5DishPressed", 450, 6},
};

TEST(StorePurchase, EveryRowCostsItsPriceAndRaisesTheFigureByItsIncrement) {
    StoreScene s;
    for (const Price& p : kPrices) {
        SCOPED_TRACE(p.method);
        GameManagerSingleton::coinsSell = p.price;
        // Starting from 10 keeps the figure far below the cap even with the largest increment, 25,
        // so the full increment shows in every row.
        Store::GreedFactor = 10;
        s.call(p.method);
        EXPECT_EQ(GameManagerSingleton::coinsSell, p.price) << "the exact price is refused";
        EXPECT_EQ(Store::GreedFactor, 10);
        // One coin above the price is the smallest balance that buys, and it leaves 1.
        GameManagerSingleton::coinsSell = p.price + 1;
        s.call(p.method);
        EXPECT_EQ(GameManagerSingleton::coinsSell, 1);
        EXPECT_EQ(Store::GreedFactor, 10 + p.greed);
    }
}

// The figure belongs to the run of the program, not to the store screen.
TEST(StorePurchase, TheFigureCarriesOverASecondVisitInTheSameRunOnly) {
    StoreScene s;
    GameManagerSingleton::coinsSell = 1000;
    s.call("BuyLevel2SoapPressed"); // 1.5
    s.call("BuyLevel4SoapPressed"); // 0.25
    s.call("OnDoneClick");
    // Longer than the five seconds the store takes to close, so the menu is open by now.
    s.w.seconds(5.5, kQuarter);
    ASSERT_EQ(s.w.engine().sceneIndex(), 0);
    // Reopens the store on the same engine, so the statics carry over. The soaps cost 75 and 125,
    // which leaves 800 coins for the box bought below, and 1.75 + 2 gives 3.75.
    s.w.engine().loadScene(1);
    s.w.frames(2, kQuarter);
    ASSERT_EQ(s.w.engine().sceneIndex(), 1);
    EXPECT_EQ(Store::GreedFactor, 1.75f);
    EXPECT_EQ(s.w.object("Store/Greed").ui()->text, "1.75 % ");
    s.call("BuyLevel1BoxPressed");
    EXPECT_EQ(Store::GreedFactor, 3.75f);

    // A restart counts as a new run of the program, and the figure begins at 0 again.
    s.w.restart(1);
    s.w.frames(1, kQuarter);
    EXPECT_EQ(Store::GreedFactor, 0);
    EXPECT_EQ(s.w.object("Store/Greed").ui()->text, "0 % ");
}

TEST(StorePurchase, FigureShowsInItsShortestFormEveryFrame) {
    // Whole numbers show no decimals and fractions no padding zeros. The text ends in a space
    // after the percent sign, which the comparison includes.
    const std::pair<float, const char*> cases[] = {{0, "0 % "},        {1.5f, "1.5 % "},
                                                   {3.25f, "3.25 % "}, {119.75f, "119.75 % "},
                                                   {60, "60 % "},      {0.25f, "0.25 % "}};
    StoreScene s;
    for (auto [figure, text] : cases) {
        // Written straight to the static with no purchase, so the label can be right only if a
        // frame reads the figure again.
        Store::GreedFactor = figure;
        s.w.frames(1);
        EXPECT_EQ(s.w.object("Store/Greed").ui()->text, text);
    }
}

TEST(StoreTabs, OpensOnBoxAndEachTabShowsOnlyItsCategory) {
    StoreScene s;
    // A null tab stands for the store as it opens, with nothing pressed. Box comes again at the
    // end to show that its tab also works coming from another category.
    const std::pair<const char*, game::Category> tabs[] = {
        {nullptr, game::Category::Box},
        {"OnSoapPressed", game::Category::Soap},
        {"OnOrnamentPressed", game::Category::Ornaments},
        {"OnTowelPressed", game::Category::Towel},
        {"OnOilPressed", game::Category::Oil},
        {"OnDishPressed", game::Category::Dish},
        {"OnBoxPressed", game::Category::Box},
    };
    for (auto [tab, category] : tabs) {
        SCOPED_TRACE(tab ? tab : "fresh store");
        if (tab) s.call(tab);
        int shownCount = 0;
        for (const game::Good& g : game::kCatalogue) {
            const bool mine = g.category == category;
            EXPECT_EQ(s.visible(game::imageField(g)), mine) << game::imageField(g);
            EXPECT_EQ(s.visible(game::textField(g)), mine) << game::textField(g);
            // The two flags add as 0 or 1, so a category's five goods, with a picture and a label
            // for each, come to the 10 expected below.
            shownCount += s.visible(game::imageField(g)) + s.visible(game::textField(g));
        }
        EXPECT_EQ(shownCount, 10);
    }
}

struct EndingCase {
    float figure;
    int cow, horse;
    bool good;
};

TEST(StoreEnding, GoodOnlyBelowSixtyWithBothAnimalsAnsweredYes) {
    // 59.75 and 60 sit on either side of the limit, and 60 itself is already bad. A single no
    // about either animal is enough for the bad ending, even with a figure of 0.
    const EndingCase cases[] = {
        {0, 1, 1, true},  {59.75f, 1, 1, true}, {60, 1, 1, false},      {0, 1, 0, false},
        {0, 0, 1, false}, {0, 0, 0, false},     {119.75f, 1, 1, false},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.figure) + " cow " + std::to_string(c.cow) + " horse " +
                     std::to_string(c.horse));
        // A fresh store for each row, because Done leaves its panels open and has started the
        // closing.
        StoreScene s;
        Store::GreedFactor = c.figure;
        game::CountEventCow::cowCount = c.cow;
        game::CountEventScript::horseCount = c.horse;
        s.call("OnDoneClick");
        EXPECT_TRUE(s.shown("Store/Final"));
        EXPECT_EQ(s.shown("Store/Final/Good"), c.good);
        EXPECT_EQ(s.shown("Store/Final/Bad"), !c.good);
    }
    // These statics outlive the scene, so they are cleared for the tests that follow.
    game::CountEventCow::cowCount = 0;
    game::CountEventScript::horseCount = 0;
}

// The bad ending says which cause it was, and shows what she did buy, what weighed most on
// her greed first; it never shows what she did not buy.
TEST(StoreEnding, TheBadEndingSaysWhyAndShowsWhatWasBought) {
    struct Case {
        int cow, horse;
        std::vector<const char*> buys;
        const char* why;
        const char* took;
        // At most two names, since the ending has two picture slots.
        std::vector<const char*> pictures; // shown, in order
    };
    // In the fourth row the box adds 6, the towel 2 and the soap 1, so box and towel take the two
    // slots and the soap drops out. In the last, three ornaments and a box make 75 + 2 = 77, past
    // the limit of 60, so the greed reason joins the one for both animals. An item bought three
    // times still fills one slot.
    const Case cases[] = {
        {1,
         1,
         {"BuyLevel5OrnamentPressed", "BuyLevel5OrnamentPressed", "BuyLevel5OrnamentPressed"},
         "greed.",
         "took:",
         {"Ornaments_Image5"}},
        {0, 1, {"BuyLevel1SoapPressed"}, "cow.", "took:", {"Soap_Image1"}},
        {1, 0, {}, "horse.", "nothing.", {}},
        {0,
         0,
         {"BuyLevel1SoapPressed", "BuyLevel5BoxPressed", "BuyLevel1TowelPressed"},
         "both.",
         "took:",
         {"Box_Image5", "Towel_Image1"}},
        {0,
         0,
         {"BuyLevel5OrnamentPressed", "BuyLevel5OrnamentPressed", "BuyLevel5OrnamentPressed",
          "BuyLevel1BoxPressed"},
         "both. greed.",
         "took:",
         {"Ornaments_Image5", "Box_Image1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cow ") + std::to_string(c.cow) + ", horse " +
                     std::to_string(c.horse) + ", " + std::to_string(c.buys.size()) + " bought");
        StoreScene s;
        // Gives each shelf picture an image named after its own field, so the ending's pictures
        // can be traced back to the goods they came from.
        for (const game::Good& g : game::kCatalogue)
            s.w.object("Store/" + game::imageField(g)).ui()->image = game::imageField(g);
        // Enough for every list of purchases here, so none is refused for lack of coins.
        GameManagerSingleton::coinsSell = 100000;
        game::CountEventCow::cowCount = c.cow;
        game::CountEventScript::horseCount = c.horse;
        for (const char* buy : c.buys)
            s.call(buy);
        s.call("OnDoneClick");
        ASSERT_TRUE(s.shown("Store/Final/Bad"));
        EXPECT_EQ(s.w.object("Store/Final/Bad/Why").ui()->text, c.why);
        EXPECT_EQ(s.w.object("Store/Final/Bad/Took").ui()->text, c.took);
        // Slots count from 0 here, but the objects are named from 1. A slot with no purchase must
        // be hidden, and its image is not compared.
        for (std::size_t slot = 0; slot < 2; ++slot) {
            const hp::UiElement& p =
                *s.w.object("Store/Final/Bad/Took" + std::to_string(slot + 1)).ui();
            EXPECT_EQ(p.visible, slot < c.pictures.size()) << slot;
            if (slot < c.pictures.size()) {
                EXPECT_EQ(p.image, c.pictures[slot]) << slot;
            }
        }
        // The optional has to hold a value before the next line reads through it, so this check
        // ends the test if it is empty.
        ASSERT_TRUE(Store::lastEnding.has_value());
        EXPECT_FALSE(Store::lastEnding->good);
    }
    game::CountEventCow::cowCount = 0;
    game::CountEventScript::horseCount = 0;
}

// The ending reads the answers given in this visit, or else those the save keeps from an
// earlier one (a child who quits after level 18 and comes back is still kind).
TEST(StoreEnding, KindnessComesFromTheSaveWhenThisVisitHasNotAnswered) {
    struct Case {
        int savedCow, savedHorse;
        int answeredCow; // -1: not asked in this visit
        bool good;
    };
    // The first two rows rest on the save alone. In the last two the visit's own answer about the
    // cow wins over the saved one, in both directions: yes over a saved 0, no over a saved 1.
    for (Case c :
         {Case{1, 1, -1, true}, Case{1, 0, -1, false}, Case{0, 1, 1, true}, Case{1, 1, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.savedCow) + std::to_string(c.savedHorse) +
                     std::to_string(c.answeredCow));
        StoreScene s;
        // The store has already started when the save is filled, so the ending has to read it when
        // Done is pressed.
        s.w.engine().saved().set("Cow", c.savedCow);
        s.w.engine().saved().set("Horse", c.savedHorse);
        // A -1 becomes a count of 0, the same as a no; the answered flag is what tells the two
        // apart.
        game::CountEventCow::cowCount = std::max(0, c.answeredCow);
        game::CountEventCow::answered = c.answeredCow >= 0;
        s.call("OnDoneClick");
        EXPECT_EQ(s.shown("Store/Final/Good"), c.good);
    }
    game::CountEventCow::cowCount = 0;
    game::CountEventCow::answered = false;
}

TEST(StoreEnding, MainMenuOpensFiveSecondsOfGameTimeAfterTheFirstDone) {
    StoreScene s;
    Freezer& freezer = s.w.behaviour<Freezer>("Freeze");
    s.call("OnDoneClick");
    // Eight frames make 2 s and the eleven below bring it to 4.75 s. If the second press started
    // the wait again, the menu would not open until 7 s.
    s.w.frames(8, kQuarter); // 2 s later, a second press
    s.call("OnDoneClick");
    s.w.frames(11, kQuarter); // 4.75 s after the first
    EXPECT_EQ(s.w.engine().sceneIndex(), 1);
    // The store still answers while it closes.
    GameManagerSingleton::coinsSell = 200;
    // The soap costs 50, so 200 coins become 150 although the store is already closing.
    s.call("BuyLevel1SoapPressed");
    EXPECT_EQ(GameManagerSingleton::coinsSell, 150);
    // Frozen on the very frame the sequence ends: the menu opens running all the same.
    freezer.at = static_cast<float>(s.w.engine().time()) + kQuarter;
    // The twentieth frame since the first press, which reaches exactly 5 s.
    s.w.frames(1, kQuarter);
    EXPECT_EQ(s.w.engine().sceneIndex(), 0);
    EXPECT_EQ(s.w.engine().timeScale(), 1);
}

TEST(StoreEnding, UnwiredStoreDoesNothingButStillCloses) {
    StoreScene s(false);
    GameManagerSingleton::coinsSell = 1000;
    s.call("OnDishPressed");
    s.call("BuyLevel1BoxPressed");
    // The purchase goes through with no label, sound or picture to update: 1000 less 100.
    EXPECT_EQ(GameManagerSingleton::coinsSell, 900);
    s.call("OnDoneClick");
    s.w.frames(1, kQuarter);
    // The panel is in the scene, but the store has no field naming it, so it stays closed while
    // the wait runs on to the menu.
    EXPECT_FALSE(s.shown("Store/Final"));
    s.w.seconds(5, kQuarter);
    EXPECT_EQ(s.w.engine().sceneIndex(), 0);
}

} // namespace
