#include "bot/Bot.h"
#include "ShippedGame.h"
#include "TestWorld.h"

#include "platform/base/Log.h"
#include "platform/base/SavedInts.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kLimit = 5 * 60; // five minutes of game time

struct Outcome {
    bool finished = false;
    double seconds = 0;
    int restarts = 0;
};

// From the main menu: Play, then level 1 to its end panel.
Outcome playLevelOne(shipped::Game& game, std::uint32_t seed,
                     const std::filesystem::path& save = {}) {
    hp::Engine& engine = game.start(0, seed, save);
    bot::Bot player(engine, seed);
    Outcome out;
    int frame = 0;
    for (; frame * kFrame < kLimit && !player.atLevelEnd(); ++frame) {
        player.step(frame * kFrame);
        engine.frame(kFrame);
    }
    out.finished = player.atLevelEnd();
    out.seconds = frame * kFrame;
    out.restarts = player.restarts();
    return out;
}

TEST(Bot, FinishesLevelOneFromTheMainMenuInAtLeastFourOfFiveSeeds) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    int finished = 0;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        testing_support::LogCapture log;
        hp::Log::resetCounts();
        const Outcome o = playLevelOne(game, seed);
        EXPECT_EQ(hp::Log::warningCount(), 0)
            << "seed " << seed << ": " << (log.lines().empty() ? "" : log.lines()[0]);
        std::cout << "seed " << seed << ": " << (o.finished ? "level end" : "not finished")
                  << " after " << o.seconds << " s, " << o.restarts << " restarts\n";
        if (o.finished) ++finished;
    }
    EXPECT_GE(finished, 4);
}

TEST(Bot, TheSameSeedPlaysTheSameGame) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    const Outcome first = playLevelOne(game, 4);
    const std::uint64_t hash = game.engine().stateHash();
    const Outcome second = playLevelOne(game, 4);
    EXPECT_EQ(first.seconds, second.seconds);
    EXPECT_EQ(game.engine().stateHash(), hash);
}

// While the girl walks on, the path and the hills always fill the view, and what she has
// passed is cleared away: the scene holds about as many objects at the end as early on.
TEST(Bot, SceneryNeverRunsOutAndWhatHasPassedIsCleared) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    hp::Engine& engine = game.start(0, 3);
    bot::Bot player(engine, 3);
    std::size_t most = 0, early = 0;
    for (int frame = 0; frame * kFrame < kLimit && !player.atLevelEnd(); ++frame) {
        player.step(frame * kFrame);
        engine.frame(kFrame);
        if (engine.sceneIndex() != 6 || frame % 30 != 0) continue;
        hp::GameObject* cam = engine.scene()->mainCamera();
        const float cx = cam->position().x, half = cam->camera()->halfHeight * 16 / 9;
        for (const char* tag : {"Ground", "Background"}) {
            const auto pieces = engine.scene()->findAllWithTag(tag);
            for (float x = cx - half; x <= cx + half; x += 0.5f) {
                bool covered = false;
                for (hp::GameObject* p : pieces) {
                    const hp::Bounds b = p->spriteBounds();
                    covered = covered || (x >= b.min.x && x <= b.max.x);
                }
                ASSERT_TRUE(covered) << tag << " missing at x " << x << ", view centre " << cx;
            }
        }
        const std::size_t live = engine.scene()->liveCount();
        most = std::max(most, live);
        if (early == 0 && engine.time() > 30) early = live;
    }
    ASSERT_TRUE(player.atLevelEnd());
    EXPECT_LT(most, early + 40) << "objects pile up: " << early << " after 30 s, " << most
                                << " at most";
}

TEST(Bot, NextOpensLevelTwoAndTheLevelSelectThenShowsItOpenAndTheCoinsStayInThePurse) {
    testing_support::TempDir dir;
    const auto save = dir.path() / "save.json";
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    const Outcome o = playLevelOne(game, 2, save);
    ASSERT_TRUE(o.finished);
    hp::Engine& engine = game.engine();
    const int coins = engine.saved().get("Coins");
    EXPECT_GE(coins, 12); // the bank holds every coin taken, the gorilla's one included
    EXPECT_EQ(game.find("Canvas/HUD/Bank/Amount")->ui()->text, std::to_string(coins));

    engine.input().click(*game.find("Play/LevelEnd/Card/Next"));
    engine.runSeconds(2.5);
    EXPECT_EQ(engine.sceneIndex(), 7); // level 2, through the loading screen
    EXPECT_EQ(engine.saved().get("LevelNo"), 2);
    game.quit();

    // Quit and start again: the level select shows level 2 open, the purse still full.
    hp::Engine& again = game.start(4, 1, save);
    again.runFrames(2);
    EXPECT_TRUE(game.find("Canvas/Level1")->activeSelf());
    EXPECT_TRUE(game.find("Canvas/Level2")->activeSelf());
    EXPECT_FALSE(game.find("Canvas/Lock2")->activeSelf());
    EXPECT_FALSE(game.find("Canvas/Level3")->activeSelf());
    EXPECT_TRUE(game.find("Canvas/Lock3")->activeSelf());
    again.input().click(*game.find("Canvas/Level1"));
    again.runSeconds(2.5);
    ASSERT_EQ(again.sceneIndex(), 6);
    EXPECT_EQ(game.find("Canvas/HUD/Bank/Amount")->ui()->text, std::to_string(coins));
}

} // namespace

namespace {

// A level scene (index 7, with a house after it, so the bot plays it as a still level) whose
// level-end Next is shown but covered by a game-over panel, or left open; a counter that the test
// may keep changing stands for a level where nothing needs pressing but the walk goes on.
struct QuietLevel {
    testing_support::TestWorld w;
    explicit QuietLevel(bool covered) {
        for (int i = 0; i < 7; ++i)
            w.addScene(R"([{"name": "Elsewhere"}])");
        w.addScene(std::string(R"([
          {"name": "Play", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720], "order": -1}, "children": [
            {"name": "ItemLabel", "ui": {"type": "panel", "rect": [0, 0, 200, 60]}, "children": [
              {"name": "Count", "ui": {"type": "text", "rect": [0, 0, 200, 60], "text": "0"}}]},
            {"name": "LevelEnd", "active": )") +
                   (covered ? "true" : "false") + R"(,
             "ui": {"type": "panel", "rect": [0, 0, 1280, 720]}, "children": [
              {"name": "Card", "ui": {"type": "panel", "rect": [400, 100, 400, 400]}, "children": [
                {"name": "Next", "ui": {"type": "button", "rect": [50, 50, 300, 100]}}]}]}]},
          {"name": "Canvas", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720]}, "children": [
            {"name": "GameOver", "active": )" +
                   (covered ? "true" : "false") + R"(,
             "ui": {"type": "panel", "rect": [0, 0, 1280, 720], "color": [0, 0, 0, 0.5]}}]}])");
        w.addScene(R"([{"name": "House"}])");
        w.start(7);
    }
};

// The bot notices a run that no longer changes, whatever it presses, and does not call a
// level finished whose Next something covers; a quiet level whose numbers still move is
// one it goes on playing.
TEST(Bot, StuckIsARunThatNoLongerChangesAndACoveredNextIsNoFinish) {
    {
        QuietLevel covered(true);
        bot::Bot player(covered.w.engine(), 1);
        double stuckAt = -1;
        for (int frame = 0; frame < 90 * 60 && stuckAt < 0; ++frame) {
            player.step(frame * kFrame);
            covered.w.frames(1, kFrame);
            if (player.stuck()) stuckAt = frame * kFrame;
        }
        EXPECT_TRUE(player.finished().empty()) << "a covered Next is no level end";
        EXPECT_GT(stuckAt, 50);
        EXPECT_LT(stuckAt, 70);
    }
    {
        QuietLevel quiet(false);
        bot::Bot player(quiet.w.engine(), 1);
        for (int frame = 0; frame < 150 * 60; ++frame) {
            // Something gathered every 10 s, with nothing to press in between.
            if (frame % 600 == 0)
                quiet.w.object("Play/ItemLabel/Count").ui()->text = std::to_string(frame / 600);
            player.step(frame * kFrame);
            quiet.w.frames(1, kFrame);
            ASSERT_FALSE(player.stuck()) << "at " << frame * kFrame << " s";
        }
    }
}

} // namespace
