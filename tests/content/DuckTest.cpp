#include "ShippedGame.h"

#include "platform/objects/Behaviour.h"
#include "platform/objects/GameObject.h"
#include "player/PlayerHealth.h"

#include <gtest/gtest.h>

namespace {

struct DuckCase {
    int scene;
    const char* play; // the level's running state: the button that starts it, if any
};

// Level 1's walking girl and the still girl of levels 2 to 18.
const DuckCase kCases[] = {{6, nullptr}, {7, "Play/StartPanel/Card/Start"}};

// A shipped bee, its own flight switched off, swept through the girl at the height of her
// standing head: above the top of her ducking box, below the top of her standing one.
float healthAfterABeePasses(shipped::Game& game, const DuckCase& c, bool duck) {
    hp::Engine& engine = game.start(c.scene);
    engine.runSeconds(1);
    if (c.play) {
        engine.input().click(*game.find(c.play));
        engine.runFrames(2);
    }
    // Nothing else may reach her meanwhile.
    if (hp::GameObject* director = game.find("Director")) director->setActive(false);
    engine.runSeconds(1.5);
    hp::GameObject& girl = *game.find("Player");
    if (duck) engine.input().keyDown("Down");
    engine.runFrames(3);
    const auto* bee = game.content().findTemplate("Bee");
    EXPECT_TRUE(bee);
    if (!bee) return 0;
    const float head = girl.position().y + 0.7f;
    hp::GameObject* b = engine.scene()->spawn(*bee, {girl.position().x + 4, head, 0});
    for (const auto& behaviour : b->behaviours())
        behaviour->setEnabled(false);
    const float before = girl.getBehaviour<game::PlayerHealth>()->HealthAmount;
    for (int i = 0; i < 80; ++i) {
        b->setPosition(hp::Vec2{b->position().x - 0.1f, head});
        engine.runFrames(1);
    }
    // Still ducking: the next start tears the scene down with her box lowered.
    return girl.getBehaviour<game::PlayerHealth>()->HealthAmount - before;
}

TEST(Duck, ABeeAtHeadHeightMissesADuckingGirlAndHitsAStandingOne) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (const DuckCase& c : kCases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        EXPECT_LT(healthAfterABeePasses(game, c, false), 0) << "standing, she is stung";
        EXPECT_EQ(healthAfterABeePasses(game, c, true), 0) << "ducking, it passes over her";
    }
}

} // namespace
