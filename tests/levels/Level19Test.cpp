// The level-19 director: the info screen, the six-bubble conversation and the coin
// balance it leaves behind.

#include "LevelsWorld.h"

#include "levels/GMLevel19.h"

#include "platform/SavedInts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

// Drives the level-19 director through a small scene and watches which canvas panels are active. A
// tap on the info screen starts a timed chain that hides the screen, shows six bubbles in turn and
// ends with the store open; disabling the director or leaving the scene stores its coin number as
// the saved balance. The fixture fills in that number, starts the world and runs one frame, so
// each test begins with the info screen up and no tap made.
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

// Serves both as the list of panels to look at and as the expected order of the conversation.
const std::vector<std::string> kBubbles = {"Buri1", "Dukhu1", "Buri2", "Dukhu2", "Buri3", "Dukhu3"};

struct Level19 {
    explicit Level19(int coinNumber = 0) {
        std::string scene = kScene;
        // The search is case-sensitive, so it passes over "CoinNumber" and finds the placeholder,
        // whose five letters become a bare JSON number. This has to happen before the scene is
        // added.
        scene.replace(scene.find("COINS"), 5, std::to_string(coinNumber));
        w.addScene(scene);
        // The second scene gets index 1, the one that the scene-leaving test loads.
        w.addScene(R"([{"name": "MainMenu"}])");
        w.start();
        w.frames(1);
    }
    bool shown(const std::string& panel) { return w.object("Canvas/" + panel).activeSelf(); }
    // Names come back in kBubbles order, not in the order they appeared, so timing tests must
    // sample frame by frame.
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
    // Minus one means not seen yet; each time is taken once, at the first frame where the change
    // is visible.
    double infoGone = -1, storeOpen = -1;
    // The store is due at 25 s, so the extra five seconds would catch a late bubble or a panel
    // that changes back.
    while (e.time() < tap + 30) {
        l.w.frames(1);
        const auto on = l.bubblesShown();
        ASSERT_LE(on.size(), 1u) << "two bubbles at " << e.time() - tap;
        // Records a bubble only when it differs from the last one recorded, so one that stays up
        // for many frames counts once.
        if (!on.empty() && (order.empty() || order.back() != on[0])) {
            order.push_back(on[0]);
            changes.push_back(e.time() - tap);
        }
        if (infoGone < 0 && !l.shown("Info")) infoGone = e.time() - tap;
        if (storeOpen < 0 && l.shown("Store")) storeOpen = e.time() - tap;
    }
    EXPECT_EQ(order, kBubbles);
    // Seconds after the tap: the bubbles stay for 2, 3, 4, 6 and 6 s, and the last for 3 s until
    // the store opens at 25.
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

// Two seconds in, Buri1 has one second left. The 60 s at time scale 0 use up none of it, and 1.1 s
// after resuming brings the chain to 3.1 s, just past the change at 3.
TEST(Level19, ThePausedGameHoldsTheConversation) {
    Level19 l;
    l.w.click("Canvas/Info/Tap");
    l.w.seconds(2);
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
    // The info screen closes one second after the first tap, so at 0.5 s its button can still be
    // clicked.
    l.w.click("Canvas/Info/Tap");
    EXPECT_EQ(log.count("Tapped"), 2);
    EXPECT_EQ(e.scheduler().liveSequences(), 2u);
    l.w.seconds(24.7); // the first chain is done, the second still on its last wait
    EXPECT_TRUE(l.shown("Store"));
    // This is 25.2 s after the first tap: the first chain ended at 25, and the second, begun at
    // 0.5, ends at 25.5.
    EXPECT_EQ(e.scheduler().liveSequences(), 1u);
    l.w.seconds(0.5);
    EXPECT_EQ(e.scheduler().liveSequences(), 0u);
    EXPECT_TRUE(l.shown("Store"));
    EXPECT_TRUE(l.bubblesShown().empty());
}

TEST(Level19, LeavingTheSceneWritesCoinNumberToTheCoinBalance) {
    Level19 l;
    // A non-zero balance beforehand shows that leaving overwrites it with CoinNumber, here 0, and
    // does not add to it.
    l.w.engine().saved().set("Coins", 480);
    l.w.engine().loadScene(1);
    l.w.frames(1);
    // Stops here if the scene never changed, since the balance would then say nothing about
    // leaving.
    ASSERT_EQ(l.w.engine().sceneIndex(), 1);
    EXPECT_EQ(l.w.engine().saved().get("Coins"), 0);
}

// A scene change is not needed for the write, and 35 shows that the value comes from the
// director's own field.
TEST(Level19, DisablingTheDirectorWritesCoinNumber) {
    Level19 l(35);
    l.w.behaviour<GMLevel19>("Director").setEnabled(false);
    EXPECT_EQ(l.w.engine().saved().get("Coins"), 35);
}

} // namespace
