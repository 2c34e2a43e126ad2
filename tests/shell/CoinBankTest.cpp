/*
 * Follows the coin balance between a class-wide counter, the saved integers and a text label.
 * Tests change the counter directly, run a frame, and expect the bank to have copied it to both
 * other places. Opening a scene or restarting goes the other way, with the counter filled from the
 * save before start code runs.
 */
#include "ShellWorld.h"

#include "platform/base/SavedInts.h"
#include "platform/objects/GameObject.h"
#include "shell/GameManagerSingleton.h"
#include "shell/Vocabulary.h"

#include <gtest/gtest.h>

using game::GameManagerSingleton;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// The reader sits before the bank in scene order, so its start would run first.
std::string bankScene(const std::string& bankFields = "") {
    // The comma is added only with extra fields, since the JSON would not parse with a dangling
    // one.
    const std::string fields = bankFields.empty() ? "" : ", " + bankFields;
    return R"([{"name": "Reader", "behaviours": [{"type": "StartReader"}]},
               {"name": "Bank", "behaviours": [{"type": "GameManagerSingleton", "coinText": "Bank/Label")" +
           fields + R"(}],
                "children": [{"name": "Label", "ui": {"type": "text", "text": "coins"}}]}])";
}

std::string label(TestWorld& w) {
    return w.object("Bank/Label").ui()->text;
}

TEST(CoinBank, FirstStartShowsZeroAndACoinShowsOnTheNextFrame) {
    TestWorld w(shell_test::registerHelpers);
    w.addScene(bankScene());
    w.start();
    w.frames(1);
    EXPECT_EQ(label(w), "0");
    EXPECT_EQ(w.engine().saved().get(game::key::Coins), 0);
    GameManagerSingleton::coinsSell += 1;
    w.frames(1);
    EXPECT_EQ(label(w), "1");
    EXPECT_EQ(w.engine().saved().get(game::key::Coins), 1);
}

TEST(CoinBank, LoadsBeforeAnyStartOfItsSceneAndShowsAPlainInteger) {
    TestWorld w(shell_test::registerHelpers);
    w.addScene(bankScene());
    w.start();
    w.engine().saved().set(game::key::Coins, 10057);
    // The scene is opened again because the value was saved after the bank had already loaded.
    // Five digits would also reveal a thousands separator in the label.
    w.engine().openScene(0);
    w.frames(1);
    EXPECT_EQ(w.behaviour<shell_test::StartReader>("Reader").seen, 10057);
    EXPECT_EQ(label(w), "10057");
}

TEST(CoinBank, DebugModeStartsAtTenThousandAndSavesIt) {
    TestWorld w(shell_test::registerHelpers);
    w.addScene(bankScene());
    w.addScene(bankScene(R"("debugMode": true)"));
    w.start();
    w.engine().saved().set(game::key::Coins, 57);
    w.engine().openScene(1);
    // Checked before any frame runs: opening the scene alone must replace the saved 57.
    EXPECT_EQ(GameManagerSingleton::coinsSell, 10000);
    EXPECT_EQ(w.engine().saved().get(game::key::Coins), 10000);
    w.frames(1);
    EXPECT_EQ(w.behaviour<shell_test::StartReader>("Reader").seen, 10000);
    EXPECT_EQ(label(w), "10000");
}

TEST(CoinBank, MissingLabelStillSaves) {
    TestWorld w(shell_test::registerHelpers);
    // No coinText is given, so the bank has no label to write to.
    w.addScene(R"([{"name": "Bank", "behaviours": [{"type": "GameManagerSingleton"}]}])");
    w.start();
    GameManagerSingleton::coinsSell = 12;
    w.frames(1);
    EXPECT_EQ(w.engine().saved().get(game::key::Coins), 12);
}

// Saved every frame in meaning, not in file writes: the balance carries across scenes and
// across a restart of the game, while the file is written about once a second.
TEST(CoinBank, BalanceCarriesAcrossScenesAndARestartWithoutWritingEveryFrame) {
    TempDir dir;
    TestWorld w(shell_test::registerHelpers);
    w.useSaveFile(dir.path() / "save.json");
    w.addScene(bankScene());
    w.addScene(bankScene());
    w.start();
    w.frames(1);
    const int writesBefore = w.engine().saved().writeCount();
    for (int frame = 0; frame < 600; ++frame) { // ten seconds, a coin every frame
        GameManagerSingleton::coinsSell += 1;
        w.frames(1);
    }
    // Ten seconds at about one write a second make ten, and one more is allowed for where the
    // seconds happen to fall.
    EXPECT_LE(w.engine().saved().writeCount() - writesBefore, 11);
    EXPECT_EQ(label(w), "600");

    w.engine().loadScene(1);
    // The scene change has been requested but takes effect during the next frame, so this coin
    // must reach the save before the new bank loads.
    GameManagerSingleton::coinsSell = 601; // a coin on the last frame of the scene
    w.frames(1);
    ASSERT_EQ(w.engine().sceneIndex(), 1);
    w.frames(1);
    EXPECT_EQ(label(w), "601");

    GameManagerSingleton::coinsSell = 642;
    // This frame carries 642 from the counter into the saved values, which is where the restart
    // gets it back from.
    w.frames(1);
    w.restart(1);
    EXPECT_EQ(GameManagerSingleton::coinsSell, 642);
    w.frames(1);
    EXPECT_EQ(label(w), "642");
}

} // namespace
