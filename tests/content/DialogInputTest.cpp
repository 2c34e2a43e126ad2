#include "ShippedGame.h"

#include "platform/objects/GameObject.h"
#include "platform/world/Input.h"
#include "player/PlayerMovement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void tap(hp::Engine& engine, hp::Vec2 at) {
    engine.input().pointerDown(1, at);
    engine.runFrames(1);
    engine.input().pointerUp(1, at);
    engine.runFrames(2);
}

void key(hp::Engine& engine, const std::string& k) {
    engine.input().keyDown(k);
    engine.runFrames(1);
    engine.input().keyUp(k);
    engine.runFrames(2);
}

// Play lies beneath both of the main menu's dialogs: nothing the player does on them
// reaches it.
TEST(ShippedDialogs, TheMainMenusQuestionsStandBetweenThePlayerAndPlay) {
    shipped::Game game;
    hp::Engine& engine = game.start(0);
    engine.runFrames(2);
    key(engine, "Escape");
    ASSERT_TRUE(game.find("Canvas/ExitPanel")->activeSelf());
    tap(engine, {640, 270}); // the question's title, over Play
    key(engine, "Space");    // Play's key
    engine.runSeconds(0.5);
    EXPECT_EQ(engine.sceneIndex(), 0);
    EXPECT_TRUE(game.find("Canvas/ExitPanel")->activeSelf());
    key(engine, "Escape");
    ASSERT_FALSE(game.find("Canvas/ExitPanel")->activeSelf());

    key(engine, "O");
    ASSERT_TRUE(game.find("Canvas/Settings")->activeSelf());
    tap(engine, {735, 288}); // the music bar, over Play
    key(engine, "Space");
    engine.runSeconds(0.5);
    EXPECT_EQ(engine.sceneIndex(), 0);
    key(engine, "O"); // Done, and not the settings button beneath it as well
    EXPECT_FALSE(game.find("Canvas/Settings")->activeSelf());

    key(engine, "Space");
    engine.runSeconds(0.5);
    EXPECT_EQ(engine.sceneIndex(), 5) << "Play, once nothing stands over it";
}

TEST(ShippedDialogs, ATapOnThePauseOverlayOverTheJumpButtonIsNoJump) {
    shipped::Game game;
    hp::Engine& engine = game.start(6);
    engine.runSeconds(1);
    key(engine, "Escape");
    ASSERT_TRUE(game.find("Canvas/PausePanel")->activeSelf());
    hp::GameObject* jump = game.find("Play/Jump");
    ASSERT_NE(jump, nullptr);
    const hp::Rect r = hp::uiRect(*jump);
    tap(engine, {r.x + r.w / 2, r.y + r.h / 2});
    key(engine, "Escape");
    ASSERT_FALSE(game.find("Canvas/PausePanel")->activeSelf());
    engine.runFrames(3);
    hp::GameObject* player = engine.scene()->findWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* movement = player->getBehaviour<game::PlayerMovement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_FALSE(movement->hasJumped);
}

// Nothing drawn over a button at a scene's start hides it from a tap at its centre: HUD
// frames, labels and focus rings let touches through. A level's start panel is the one
// dialog shown at the start, on purpose; once it is gone, every button is in reach.
TEST(ShippedDialogs, EveryButtonShownAtASceneStartTakesATapAtItsCentre) {
    shipped::Game game;
    for (int index = 0; index < game.content().sceneCount(); ++index) {
        SCOPED_TRACE(game.content().scene(index)->name);
        hp::Engine& engine = game.start(index);
        engine.runFrames(2);
        if (hp::GameObject* start = game.find("Play/StartPanel/Card/Start");
            start && start->alive()) {
            EXPECT_TRUE(engine.input().reachable(*start));
            engine.input().click(*start);
            engine.runFrames(2);
            EXPECT_FALSE(game.find("Play/StartPanel")->activeSelf());
        }
        for (auto& o : engine.scene()->objects()) {
            if (!o->alive() || !o->ui() || o->ui()->kind != hp::UiKind::Button) continue;
            EXPECT_TRUE(engine.input().reachable(*o)) << o->path();
        }
    }
}

TEST(ShippedDialogs, TheMenuCursorsRingLetsTheFocusedButtonBeTapped) {
    shipped::Game game;
    hp::Engine& engine = game.start(0);
    engine.runFrames(2);
    key(engine, "Down"); // shows the ring, on Play
    ASSERT_TRUE(game.find("Canvas/Focus")->activeInHierarchy());
    EXPECT_TRUE(engine.input().reachable(*game.find("Canvas/Play")));
}

} // namespace
