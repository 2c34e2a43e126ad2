#include "ShippedGame.h"

#include "levels/CountEvents.h"
#include "levels/LevelDirectors.h"
#include "platform/base/SavedInts.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "player/PlayerHealth.h"
#include "shell/Loading.h"
#include "shell/Vocabulary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

void click(shipped::Game& game, const std::string& path) {
    hp::GameObject* button = game.find(path);
    ASSERT_NE(button, nullptr) << path;
    game.engine().input().click(*button);
    game.engine().runFrames(2);
}

void pressStart(shipped::Game& game) {
    game.engine().runFrames(2);
    click(game, "Play/StartPanel/Card/Start");
}

// Runs the level until the path is shown, or gives up after `seconds` of play.
bool runUntilShown(shipped::Game& game, const std::string& path, double seconds) {
    for (double t = 0; t < seconds && !shown(game, path); t += 0.1)
        game.engine().runSeconds(0.1);
    return shown(game, path);
}

struct Question {
    int scene;
    std::string card;   // the question's card on the level-end panel
    std::string answer; // "Yes" or "No"
    std::string reply;  // the panel that follows the answer
    std::function<int()> flag;
    std::string_view savedKey;
    int expected;
    std::function<void()> collectAll;
    int nextLevel, nextScene;
};

// The cow's and the horse's questions wait on the level-end panel. Either answer shows its
// own line, then one way on that records the answer (for the store and the save) and
// opens the next level through the loading screen.
TEST(EncounterLevels, EachAnswerShowsItsLineRecordsItAndGoesOn) {
    const auto cow = [] { return game::CountEventCow::cowCount; };
    const auto horse = [] { return game::CountEventScript::horseCount; };
    const auto bananas = [] { game::GMLevel15::BananaCount = 16; };
    const auto honey = [] { game::GMLevel18::HoneyCount = 16; };
    const Question questions[] = {
        {20, "CowQuestion", "Yes", "AfterYes", cow, game::key::Cow, 1, bananas, 16, 21},
        {20, "CowQuestion", "No", "AfterNo", cow, game::key::Cow, 0, bananas, 16, 21},
        {23, "HorseQuestion", "Yes", "AfterYes", horse, game::key::Horse, 1, honey, 19, 24},
        {23, "HorseQuestion", "No", "AfterNo", horse, game::key::Horse, 0, honey, 19, 24},
    };
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (const Question& q : questions) {
        SCOPED_TRACE("scene " + std::to_string(q.scene) + ", " + q.answer);
        hp::Engine& engine = game.start(q.scene);
        // A stale answer from before must not count: a Yes for the wrong reason.
        engine.saved().set(q.savedKey, 1 - q.expected);
        pressStart(game);
        game.find("Player")->getBehaviour<game::PlayerHealth>()->HealthAmount = 1;
        q.collectAll();
        ASSERT_TRUE(runUntilShown(game, "Play/LevelEnd/" + q.card + "/" + q.answer, 20));
        EXPECT_EQ(game.find("Play/LevelEnd/Card"), nullptr)
            << "the question stands in for the end card: no second way on beside it";

        click(game, "Play/LevelEnd/" + q.card + "/" + q.answer);
        EXPECT_FALSE(shown(game, "Play/LevelEnd/" + q.card));
        const std::string reply = "Play/LevelEnd/" + q.reply;
        ASSERT_TRUE(shown(game, reply + "/Next"));
        EXPECT_EQ(engine.sceneIndex(), q.scene) << "the line is read before the road goes on";

        click(game, reply + "/Next");
        EXPECT_EQ(q.flag(), q.expected);
        EXPECT_EQ(engine.saved().get(q.savedKey), q.expected);
        EXPECT_GE(engine.saved().get(game::key::LevelNo), q.nextLevel);
        EXPECT_EQ(engine.sceneIndex(), game::scene::Loading);
        EXPECT_EQ(game::Loading::scene, q.nextScene) << "Restart in the next level reopens it";
        engine.runSeconds(3);
        EXPECT_EQ(engine.sceneIndex(), q.nextScene);
    }
}

// Level 17: each blocker that reaches Old Bear's toll asks one honey pot, showing the
// picture of its kind; paying lets it by harmlessly, and Yes with no honey ends the walk.
TEST(EncounterLevels, OldBearAsksAHoneyPotForEachBlockedPath) {
    shipped::Game game;
    hp::Engine& engine = game.start(22);
    pressStart(game);
    const std::string prompt = "Play/BlockedPrompt";
    const char* pictures[] = {"Log", "Brambles", "Rockfall"};

    ASSERT_TRUE(runUntilShown(game, prompt, 20)) << "the first blocker never asked";
    const int kind = game.find("Director")->getBehaviour<game::GMLevel17>()->z;
    ASSERT_GE(kind, 0);
    ASSERT_LE(kind, 2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(shown(game, prompt + "/Card/" + pictures[k]), k == kind) << pictures[k];
    EXPECT_FALSE(shown(game, prompt + "/Card/Blocked"));

    game::GMLevel17::HoneyCount = 3;
    click(game, prompt + "/Card/Yes");
    EXPECT_FALSE(shown(game, prompt));
    EXPECT_EQ(game::GMLevel17::HoneyCount, 2);
    EXPECT_EQ(game.find("Play/ItemLabel/Count")->ui()->text, "2");

    // The paid-for blocker rolls on past her without a scratch.
    engine.runSeconds(3);
    EXPECT_EQ(game.find("Player")->getBehaviour<game::PlayerHealth>()->HealthAmount, 1.0f);
    EXPECT_FALSE(shown(game, "Canvas/GameOver"));

    ASSERT_TRUE(runUntilShown(game, prompt, 10)) << "the next blocker never asked";
    game::GMLevel17::HoneyCount = 0;
    click(game, prompt + "/Card/Yes");
    EXPECT_FALSE(shown(game, prompt));
    EXPECT_TRUE(shown(game, "Canvas/GameOver"));
}

} // namespace
