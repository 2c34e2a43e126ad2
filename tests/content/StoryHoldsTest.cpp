// The story holds together over the shipped levels: a finished level is never lost, an
// answer is kept as it is given and outlives the game, level 17's blockers do not pile up,
// a pause from before the start is not kept, and every level end shows the walk's figures.
#include "ShippedGame.h"
#include "TestWorld.h"

#include "bot/Bot.h"
#include "levels/CountEvents.h"
#include "levels/LevelDirectors.h"
#include "platform/base/SavedInts.h"
#include "platform/content/Translations.h"
#include "platform/objects/Components.h"
#include "shell/PauseMenu.h"
#include "shell/Vocabulary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kLevelOne = game::scene::FirstLevel, kCowLevel = game::scene::ofLevel(15),
              kHorseLevel = game::scene::ofLevel(18), kHouse = game::scene::ofLevel(19);

void click(shipped::Game& game, const std::string& path) {
    hp::GameObject* button = game.find(path);
    ASSERT_NE(button, nullptr) << path;
    game.engine().input().click(*button);
    game.engine().runFrames(2);
}

// The level end as reaching the portal shows it.
void reachTheEnd(shipped::Game& game) {
    hp::GameObject* canvas = game.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    canvas->sendMessage(game::message::ShowLevelEnd);
    game.engine().runFrames(2);
}

const hp::Locale& spanishLocale() {
    static const hp::Locale locale = [] {
        hp::Locale l;
        hp::Diagnostics d;
        l.open(shipped::contentDir(), HP_CATALOGUES, d);
        EXPECT_TRUE(d.empty() && l.choose("es"));
        return l;
    }();
    return locale;
}

std::string text(shipped::Game& game, const std::string& path) {
    hp::GameObject* o = game.find(path);
    return o && o->ui() ? o->ui()->text : "<none>";
}

// Left alone behind the level-end panel for minutes, with no one at the controls, she
// never loses the level: no game-over panel comes, and Next can still be pressed and
// opens the next level. (She used to fall in level 3's river a second after the portal.)
TEST(StoryHolds, AFinishedLevelIsNeverLostBehindItsPanel) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (int scene = kLevelOne + 1; scene < kHouse; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        hp::Engine& engine = game.start(scene, 7);
        engine.runFrames(2);
        click(game, "Play/StartPanel/Card/Start");
        engine.runFrames(30);
        ASSERT_FALSE(shown(game, "Canvas/GameOver"));
        reachTheEnd(game);
        engine.runSeconds(scene == kLevelOne + 2 ? 400 : 120);
        EXPECT_FALSE(shown(game, "Canvas/GameOver"));
        // The way on: the walk-on button, or the question standing in front of it.
        std::string next = "Play/LevelEnd/Card/Next";
        if (scene == kCowLevel) next = "Play/LevelEnd/CowQuestion/Yes";
        if (scene == kHorseLevel) next = "Play/LevelEnd/HorseQuestion/Yes";
        hp::GameObject* button = game.find(next);
        ASSERT_NE(button, nullptr) << next;
        ASSERT_TRUE(button->activeInHierarchy());
        EXPECT_TRUE(engine.input().reachable(*button)) << next << " is covered";
        if (scene != kCowLevel && scene != kHorseLevel) {
            click(game, next);
            engine.runFrames(3);
            EXPECT_NE(engine.sceneIndex(), scene) << "Next answered";
        }
    }
}

// N walks on from every other level end, so it must never answer the cow or the horse;
// the answer is kept the moment it is given, so Yes and then Main menu keeps the Yes.
TEST(StoryHolds, NeverAnswersAQuestionAndTheAnswerIsKeptAsItIsGiven) {
    struct Case {
        int scene;
        const char* card;
        const char* key;
        std::function<int()> flag;
    };
    const Case cases[] = {
        {kCowLevel, "CowQuestion", "Cow", [] { return game::CountEventCow::cowCount; }},
        {kHorseLevel, "HorseQuestion", "Horse", [] { return game::CountEventScript::horseCount; }},
    };
    shipped::Game game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        hp::Engine& engine = game.start(c.scene);
        engine.runFrames(2);
        click(game, "Play/StartPanel/Card/Start");
        reachTheEnd(game);
        const std::string card = std::string("Play/LevelEnd/") + c.card;
        ASSERT_TRUE(shown(game, card));
        engine.input().keyDown("N");
        engine.runFrames(2);
        engine.input().keyUp("N");
        engine.runFrames(3);
        EXPECT_TRUE(shown(game, card)) << "N answered the question";
        EXPECT_FALSE(engine.saved().has(c.key));
        EXPECT_EQ(engine.sceneIndex(), c.scene);

        click(game, card + "/Yes");
        EXPECT_EQ(engine.saved().get(c.key), 1) << "recorded as it was given";
        EXPECT_EQ(c.flag(), 1);
        click(game, "Play/LevelEnd/AfterYes/MainMenu");
        engine.runFrames(2);
        EXPECT_EQ(engine.sceneIndex(), game::scene::MainMenu);
        EXPECT_EQ(engine.saved().get(c.key), 1);
    }
}

// The pause button (or the game going to the background, which presses it) before the
// start panel's "Let's go!" must not open the level into the rest panel.
TEST(StoryHolds, APauseFromBeforeTheStartIsNotKept) {
    shipped::Game game;
    for (int scene : {kLevelOne + 3, kCowLevel}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        hp::Engine& engine = game.start(scene);
        engine.runFrames(2);
        click(game, "Canvas/PauseButton");
        click(game, "Play/StartPanel/Card/Start");
        engine.runFrames(5);
        EXPECT_FALSE(shown(game, "Canvas/PausePanel"));
        EXPECT_EQ(engine.timeScale(), 1.0f);
        // Once started, the button pauses as before.
        click(game, "Canvas/PauseButton");
        EXPECT_TRUE(shown(game, "Canvas/PausePanel"));
    }
}

// Paid for, each blocker is cleared: the level holds a handful of them however long she
// walks (it used to hold 77 after nine minutes).
TEST(StoryHolds, Level17sBlockersAreClearedOnceTheyArePaidFor) {
    shipped::Game game;
    hp::Engine& engine = game.start(22, 3);
    bot::Bot player(engine, 3);
    int most = 0;
    constexpr float kFrame = 1.0f / 60.0f;
    for (int frame = 0; frame < 60 * 300 && engine.sceneIndex() == 22; ++frame) {
        player.step(frame * kFrame);
        engine.frame(kFrame);
        // Keep her in honey: this is about the blockers, not the toll.
        game::GMLevel17::HoneyCount = std::max(game::GMLevel17::HoneyCount, 2.0f);
        game::GMLevel17::HoneyCount = std::min(game::GMLevel17::HoneyCount, 10.0f);
        int live = 0;
        for (auto& o : engine.scene()->objects())
            if (o->alive() && o->compareTag(game::tag::Level17Obstacle)) ++live;
        most = std::max(most, live);
    }
    EXPECT_LE(most, 3);
    EXPECT_FALSE(shown(game, "Canvas/GameOver"));
}

// The level end writes the walk's figures on its record card beside the best of each; a
// first walk is a best in everything, a worse one shows the best to beat. The bests sit in
// the save under keys of their own, and the five keys of progress are untouched.
TEST(StoryHolds, TheLevelEndShowsTheWalkAndTheBestSoFar) {
    testing_support::TempDir dir;
    const auto save = dir.path() / "save.json";
    // An old save, from before there were bests.
    std::ofstream(save) << R"({"Coins": 7, "Level": 9, "LevelNo": 10, "Cow": 1, "Horse": 0})";
    shipped::Game game;
    const std::string card = "Play/LevelEnd/Record/";
    for (int walk = 0; walk < 2; ++walk) {
        SCOPED_TRACE("walk " + std::to_string(walk));
        hp::Engine& engine = game.start(kLevelOne + 3, 1, save); // level 4
        const int coins = engine.saved().get("Coins");
        if (walk == 0) {
            EXPECT_EQ(coins, 7);
        }
        EXPECT_EQ(engine.saved().get("LevelNo"), 10);
        engine.runFrames(2);
        click(game, "Play/StartPanel/Card/Start");
        engine.runSeconds(walk == 0 ? 30 : 50);
        game::GMLevel4::mashroomCount = 16;
        engine.runFrames(2);
        reachTheEnd(game);
        const std::string time = text(game, card + "RecordTime");
        if (walk == 0) {
            EXPECT_EQ(time, "0:3" + std::string(1, time.back())) << time;
            EXPECT_EQ(text(game, card + "RecordTimeBest"), "New best!");
            EXPECT_EQ(text(game, card + "RecordItems"), "16");
            EXPECT_EQ(text(game, card + "RecordItemsBest"), "New best!");
            EXPECT_TRUE(engine.saved().has("L4.BestTime"));
            EXPECT_TRUE(engine.saved().has("L4.BestHits"));
        } else {
            EXPECT_EQ(time.substr(0, 3), "0:5") << time;
            // Slower this time: the best to beat is the first walk's.
            EXPECT_EQ(text(game, card + "RecordTimeBest").substr(0, 8), "best 0:3");
        }
        // In Spanish the card's words are Spanish and its figures the same.
        const hp::UiElement& best = *game.find(card + "RecordTimeBest")->ui();
        const std::string spanish = spanishLocale().words().say(best);
        if (walk == 0) {
            EXPECT_EQ(spanish, "¡Nuevo récord!");
        } else {
            EXPECT_EQ(spanish, "récord " + best.text.substr(5)) << best.text;
        }
        EXPECT_EQ(engine.saved().get("Coins"),
                  coins + std::atoi(text(game, card + "RecordCoins").c_str()));
        EXPECT_EQ(engine.saved().get("Level"), 9);
        EXPECT_EQ(engine.saved().get("Cow"), 1);
        EXPECT_EQ(engine.saved().get("Horse"), 0);
        game.quit();
    }

    // The level select shows the best time of a finished level, and nothing for the rest.
    game.start(game::scene::LevelSelect, 1, save);
    game.engine().runFrames(2);
    hp::GameObject* best = game.find("Canvas/Level4/Best");
    ASSERT_NE(best, nullptr);
    EXPECT_TRUE(best->ui()->visible);
    EXPECT_EQ(best->ui()->text.substr(0, 8), "best 0:3");
    EXPECT_EQ(spanishLocale().words().say(*best->ui()).substr(0, 11), "récord 0:3");
    EXPECT_FALSE(game.find("Canvas/Level3/Best")->ui()->visible);
}

// Kindness outlives closing the game: the cow answered in one run of the game, the horse
// in a second and the house visited in a third, all on one save folder, end well.
TEST(StoryHolds, KindnessIsRememberedAcrossRunsOfTheGame) {
    const char* binary = std::getenv("HP_BINARY");
    ASSERT_NE(binary, nullptr);
    testing_support::TempDir dir;
    const std::string common = std::string(binary) + " --headless --bot --content " +
                               shipped::contentDir() + " --save-dir " + dir.path().string();
    // The bot answers Yes; each run stops once the level after the question has opened.
    auto cow = testing_support::runCommand(common + " --scene 20 --frames 9000");
    ASSERT_NE(cow.output.find("bot: finished level 15"), std::string::npos) << cow.output;
    auto horse = testing_support::runCommand(common + " --scene 23 --frames 14000");
    ASSERT_NE(horse.output.find("bot: finished level 18"), std::string::npos) << horse.output;
    auto house = testing_support::runCommand(common + " --scene 24 --frames 20000");
    EXPECT_NE(house.output.find("bot: the good ending"), std::string::npos) << house.output;
    EXPECT_NE(house.output.find("the cow helped, the horse helped"), std::string::npos)
        << house.output;
}

} // namespace
