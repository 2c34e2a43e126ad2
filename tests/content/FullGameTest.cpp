// The whole journey on one save, as a player makes it: a fresh save, the main menu, every
// level through its Next, the old woman's house, the shop, Done, and the main menu again.
#include "ShippedGame.h"
#include "TestWorld.h"

#include "bot/Bot.h"
#include "bot/House.h"
#include "platform/base/Log.h"
#include "platform/base/SavedInts.h"

#include "shell/Vocabulary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

namespace {

// The step for both the bot's clock and the engine's frames, so the time the bot is told and the
// time the game has played stay equal.
constexpr float kFrame = 1.0f / 60.0f;
namespace scene = game::scene;
constexpr int kMainMenu = scene::MainMenu, kLevelSelect = scene::LevelSelect;
constexpr int kHouse = scene::ofLevel(19);
constexpr int kCowLevel = scene::ofLevel(15), kHorseLevel = scene::ofLevel(18);

// What the player answers to the two questions, how much greed the bot may run up in the shop, and
// the ending that must follow. The two journeys below share a budget of 10 and differ only in the
// cow's answer, so that answer alone has to turn the ending.
struct Journey {
    bool cow = true, horse = true;
    float greedBudget = 10;
    const char* ending;
};

TEST(FullGame, FromAFreshSaveThroughEveryLevelToTheEndingTheAnswersAndTheShopChose) {
    const Journey journeys[] = {
        {true, true, 10, "good"},
        {false, true, 10, "bad"},
    };
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (const Journey& j : journeys) {
        SCOPED_TRACE(std::string("cow ") + (j.cow ? "yes" : "no") + ", horse " +
                     (j.horse ? "yes" : "no"));
        // A new directory for each journey: on the first one's save the second would find its
        // levels already open.
        testing_support::TempDir dir;
        const auto save = dir.path() / "save.json";
        testing_support::LogCapture log;
        hp::Log::resetCounts();
        const auto began = std::chrono::steady_clock::now();
        hp::Engine& engine = game.start(kMainMenu, 5, save);
        bot::BotOptions options;
        options.seed = 5;
        // The scene number tells which question is being asked, so each journey's answers reach
        // the right level.
        options.answer = [&](int scene, const std::string&) {
            if (scene == kCowLevel) return j.cow;
            if (scene == kHorseLevel) return j.horse;
            return true; // the gorilla's coin, level 17's honey
        };
        bot::Bot player(engine, options);
        // Shared with the strategy, which fills it in during the visit; the checks after the loop
        // read it.
        auto visit = std::make_shared<bot::HouseVisit>();
        player.setStrategy(kHouse, bot::oldWomansHouse({j.greedBudget}, visit));
        bool inHouse = false;
        // Declared outside the loop because the report needs it afterwards. The limit is 18 * 12 *
        // 60 = 12960 seconds of play, about 777600 frames.
        int frame = 0;
        // Eighteen levels of a few minutes each, restarts included, and the house.
        for (; frame * kFrame < 18 * 12 * 60; ++frame) {
            // Once set it stays set. The journey begins in the main menu as well as ending there,
            // so the scene alone would stop the loop on frame 0.
            inHouse = inHouse || engine.sceneIndex() == kHouse;
            if (inHouse && engine.sceneIndex() == kMainMenu) break;
            ASSERT_FALSE(player.stuck()) << "stuck in scene " << engine.sceneIndex();
            // The bot acts first, so its input is there for the frame that follows.
            player.step(frame * kFrame);
            engine.frame(kFrame);
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began;
        ASSERT_TRUE(inHouse) << "the journey ended in scene " << engine.sceneIndex();
        ASSERT_EQ(engine.sceneIndex(), kMainMenu);
        std::cout << "journey (cow " << j.cow << ", horse " << j.horse
                  << "): " << player.finished().size() << " levels, " << player.restarts()
                  << " restarts, game " << frame * kFrame << " s, wall " << wall.count()
                  << " s; the " << visit->ending << " ending at greed " << visit->greed << ", "
                  << visit->bought << " bought\n";
        // Fatal, as the loop below says nothing about levels that are missing. Entry 0 must be
        // scene 6 and entry 17 scene 23; the house is not among them.
        ASSERT_EQ(player.finished().size(), 18u);
        for (std::size_t i = 0; i < player.finished().size(); ++i)
            EXPECT_EQ(player.finished()[i].scene, static_cast<int>(i) + 6) << "levels in order";
        EXPECT_TRUE(visit->shopOpened);
        EXPECT_GT(visit->bought, 0);
        EXPECT_EQ(visit->ending, j.ending);
        EXPECT_EQ(engine.saved().get("Coins"), 0) << "the purse is spent in the house";
        EXPECT_EQ(engine.saved().get("Cow"), j.cow ? 1 : 0);
        EXPECT_EQ(engine.saved().get("Horse"), j.horse ? 1 : 0);
        EXPECT_EQ(hp::Log::warningCount(), 0) << (log.lines().empty() ? "" : log.lines()[0]);
        game.quit();

        // A new start on the same save: every level is open, the purse empty.
        hp::Engine& again = game.start(kLevelSelect, 1, save);
        again.runFrames(2);
        // Nineteen buttons, since the house is opened from the level select too.
        for (int n = 1; n <= 19; ++n) {
            EXPECT_TRUE(game.find("Canvas/Level" + std::to_string(n))->activeSelf()) << n;
            EXPECT_FALSE(game.find("Canvas/Lock" + std::to_string(n))->activeSelf()) << n;
        }
        EXPECT_EQ(again.saved().get("Coins"), 0);
    }
}

} // namespace
