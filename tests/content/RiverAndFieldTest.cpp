#include "ShippedGame.h"
#include "TestWorld.h"

#include "levels/LevelDirectors.h"
#include "platform/base/Log.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovement1.h"

#include <gtest/gtest.h>

namespace {

constexpr int kRiver = 8;
constexpr int kField = 10;

void pressStart(shipped::Game& game) {
    game.engine().input().click(*game.find("Play/StartPanel/Card/Start"));
    game.engine().runFrames(2);
}

float health(shipped::Game& game) {
    return game.find("Player")->getBehaviour<game::PlayerHealth>()->HealthAmount;
}

// The raft under her, if any: the one whose deck spans her place.
hp::GameObject* raftUnder(shipped::Game& game, float x) {
    for (hp::GameObject* raft : game.engine().scene()->findAllWithTag("WoodPlatform"))
        if (std::abs(raft->position().x - x) < 2.9f) return raft;
    return nullptr;
}

// She hops each gap as it reaches her: jumping when the raft's end is a little ahead of
// her feet. A raft slides under her without carrying her off her place, gives back the
// jump every time she lands, and the rafts come round again for as long as she plays.
TEST(River, RaftsSlideUnderHerAndGiveBackTheJumpWhileTheWaterTakesAFullBar) {
    shipped::Game game;
    testing_support::LogCapture log;
    hp::Log::resetCounts();
    hp::Engine& engine = game.start(kRiver);
    engine.runSeconds(0.5);
    pressStart(game);
    hp::GameObject& girl = *game.find("Player");
    const float x = girl.position().x;

    int landings = 0;
    bool wasJumping = false;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        hp::GameObject* raft = raftUnder(game, x);
        const bool nearEnd = raft && raft->position().x + 3.0f - x < 0.9f;
        if (nearEnd && !game::PlayerMovement1::HasJumped)
            engine.input().click(*game.find("Play/Jump"));
        engine.runFrames(1);
        if (wasJumping && !game::PlayerMovement1::HasJumped) ++landings;
        wasJumping = game::PlayerMovement1::HasJumped;
        // Hornets and dolphins may sting; only the river would empty the bar.
        girl.getBehaviour<game::PlayerHealth>()->HealthAmount = 1;
        ASSERT_NEAR(girl.position().x, x, 0.05f) << "carried off at frame " << frame;
        ASSERT_GT(girl.position().y, -2.3f) << "fell in at frame " << frame;
    }
    // A gap every 3.7 s over a minute, every one hopped and landed on the next raft.
    EXPECT_GE(landings, 15);
    EXPECT_FALSE(shown(game, "Canvas/GameOver"));

    // Standing still, she rides to the end of her raft and falls in: one fall, a full bar.
    engine.runSeconds(6);
    EXPECT_LE(health(game), 0.0f);
    EXPECT_TRUE(shown(game, "Canvas/GameOver"));
    EXPECT_EQ(hp::Log::warningCount(), 0) << (log.lines().empty() ? "" : log.lines()[0]);
}

// The field keeps its count between visits: the label, the portal and the end all go on
// from the carried count, and a level with part of a count still plays to its end.
TEST(Field, ASecondVisitGoesOnFromTheCarriedCount) {
    shipped::Game game;
    hp::Engine& engine = game.start(kField);
    game::GMLevel5::musterdCount = 9;
    engine.openScene(kField);
    engine.runSeconds(0.5);
    EXPECT_EQ(game.find("Play/ItemLabel/Count")->ui()->text, "9");
    EXPECT_TRUE(engine.scene()->findAllWithTag("LevelEnd").empty());
    pressStart(game);
    EXPECT_EQ(engine.timeScale(), 1);

    // Seven more open the way, not sixteen.
    game::GMLevel5::musterdCount += 7;
    engine.runFrames(2);
    ASSERT_EQ(engine.scene()->findAllWithTag("LevelEnd").size(), 1u);
    game.find("Player")->getBehaviour<game::PlayerHealth>()->HealthAmount = 1;
    for (int s = 0; s < 30 && !shown(game, "Play/LevelEnd"); ++s)
        engine.runSeconds(0.5);
    EXPECT_TRUE(shown(game, "Play/LevelEnd"));

    // Back again with all sixteen: the portal stands ready while the level is still frozen.
    engine.openScene(kField);
    engine.runFrames(2);
    EXPECT_EQ(engine.timeScale(), 0);
    EXPECT_EQ(engine.scene()->findAllWithTag("LevelEnd").size(), 1u);
    EXPECT_EQ(game.find("Play/ItemLabel/Count")->ui()->text, "16");
}

} // namespace
