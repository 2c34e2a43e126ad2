#include "ShippedGame.h"
#include "TestWorld.h"
#include "bot/Bot.h"

#include "levels/LevelDirectors.h"
#include "platform/base/Log.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovement1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// The levels built on the still-girl frame, with a way to hand the director its 16 items
// and the button the level-end panel opens with (a question, where a creature asks one).
struct StillLevel {
    int scene;
    std::function<void()> collectAll;
    std::string endButton = "Play/LevelEnd/Card/Next";
};

const std::vector<StillLevel>& stillLevels() {
    static const std::vector<StillLevel> levels = {
        {7, [] { game::GMLevel2::mangoCount = 16; }},
        {9, [] { game::GMLevel4::mashroomCount = 16; }},
        {10, [] { game::GMLevel5::musterdCount = 16; }},
        {11, [] { game::GMLevel6::pumpkinCount = 16; }},
        {12, [] { game::GMLevel7::tealeave = 16; }},
        {13, [] { game::GMLevel8::eggCount = 16; }},
        {14, [] { game::GMLevel9::firefruitCount = 16; }},
        {15, [] { game::GMLevel10::soapCount = 16; }},
        {16, [] { game::GMLevel11::HoneyCount = 16; }},
        {17, [] { game::GMLevel12::SandeshCount = 16; }},
        {18, [] { game::GMLevel13::GrassCount = 16; }},
        {19, [] { game::GMLevel14::NutCount = 16; }},
        {20, [] { game::GMLevel15::BananaCount = 16; }, "Play/LevelEnd/CowQuestion/Yes"},
        {21, [] { game::GMLevel16::ShovelCount = 16; }},
        {22, [] { game::GMLevel17::HoneyCount = 16; }},
        {23, [] { game::GMLevel18::HoneyCount = 16; }, "Play/LevelEnd/HorseQuestion/Yes"},
    };
    return levels;
}

// The start freeze and the pause menu meet safely: frozen behind the start panel with the
// pause menu off, running after Start, and the level's end still reaches the end panel.
TEST(StillLevels, StartPanelUnfreezesAndThePortalStillEndsTheLevel) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (const StillLevel& level : stillLevels()) {
        SCOPED_TRACE("scene " + std::to_string(level.scene));
        testing_support::LogCapture log;
        hp::Log::resetCounts();
        hp::Engine& engine = game.start(level.scene);
        engine.runSeconds(1);
        EXPECT_TRUE(shown(game, "Play/StartPanel"));
        EXPECT_EQ(engine.timeScale(), 0);
        EXPECT_EQ(game.find("Play/ItemLabel/Count")->ui()->text, "0");
        const float startX = game.find("Player")->position().x;

        engine.input().keyDown("Return");
        engine.runFrames(1);
        engine.input().keyUp("Return");
        engine.runFrames(2);
        EXPECT_FALSE(shown(game, "Play/StartPanel"));
        EXPECT_EQ(engine.timeScale(), 1);

        // The pause menu now runs: it pauses and goes on.
        engine.input().click(*game.find("Canvas/PauseButton"));
        engine.runFrames(2);
        EXPECT_TRUE(shown(game, "Canvas/PausePanel"));
        EXPECT_EQ(engine.timeScale(), 0);
        engine.input().click(*game.find("Canvas/PausePanel/Card/Resume"));
        engine.runFrames(2);
        EXPECT_EQ(engine.timeScale(), 1);

        // She stands where she is while the world drifts, and she lands on firm ground.
        engine.runSeconds(10);
        EXPECT_NEAR(game.find("Player")->position().x, startX, 0.01f);
        engine.input().click(*game.find("Play/Jump"));
        EXPECT_TRUE(game::PlayerMovement1::HasJumped);
        engine.runSeconds(1.5);
        EXPECT_FALSE(game::PlayerMovement1::HasJumped) << "a landing ends the jump";

        // The portal must come to her by itself, as she stands.
        game.find("Player")->getBehaviour<game::PlayerHealth>()->HealthAmount = 1;
        level.collectAll();
        engine.runFrames(2);
        ASSERT_EQ(engine.scene()->findAllWithTag("LevelEnd").size(), 1u);
        for (int s = 0; s < 30 && !shown(game, "Play/LevelEnd"); ++s)
            engine.runSeconds(0.5);
        EXPECT_TRUE(shown(game, "Play/LevelEnd")) << "the portal never reached her";
        EXPECT_TRUE(shown(game, level.endButton));
        EXPECT_EQ(hp::Log::warningCount(), 0) << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

// While the bot plays, the drifting path and backdrop always fill the view, and what has
// passed her is cleared: the scene holds about as many objects late as early on.
TEST(StillLevels, RowsNeverRunOutAndWhatHasPassedIsCleared) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (const StillLevel& level : stillLevels()) {
        SCOPED_TRACE("scene " + std::to_string(level.scene));
        hp::Engine& engine = game.start(level.scene, 2);
        bot::BotOptions options;
        options.pressNext = false;
        bot::Bot player(engine, options);
        std::size_t early = 0, most = 0;
        constexpr float kFrame = 1.0f / 60.0f;
        for (int frame = 0; frame * kFrame < 150 && !player.atLevelEnd(); ++frame) {
            player.step(frame * kFrame);
            engine.frame(kFrame);
            if (frame % 20 != 0) continue;
            for (const char* tag : {"Ground", "Background"}) {
                const auto pieces = engine.scene()->findAllWithTag(tag);
                for (float x = -8.9f; x <= 8.9f; x += 0.25f) {
                    bool covered = false;
                    for (hp::GameObject* p : pieces) {
                        const hp::Bounds b = p->spriteBounds();
                        covered = covered || (x >= b.min.x && x <= b.max.x);
                    }
                    ASSERT_TRUE(covered)
                        << tag << " missing at x " << x << " after " << engine.time() << " s";
                }
            }
            const std::size_t live = engine.scene()->liveCount();
            most = std::max(most, live);
            if (early == 0 && engine.time() > 30) early = live;
        }
        EXPECT_LT(most, early + 30) << early << " objects after 30 s, " << most << " at most";
    }
}

} // namespace
