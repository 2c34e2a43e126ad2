/*
 * Drives a small game built from scene text through clicks, messages and direct calls, then reads
 * back the panels, the scene index and the engine's time scale. The tests build their own worlds
 * and advance them by hand, so the order of calls matters. A click on pause or resume reaches the
 * pause panel and the time scale on a later frame, and so does a change of scene; the level-end
 * panel shows at once. That is why the tests run a frame between such a click and the checks on
 * its result.
 */
#include "ShellWorld.h"

#include "platform/objects/GameObject.h"
#include "shell/Loading.h"
#include "shell/PauseMenu.h"
#include "shell/Vocabulary.h"

#include <gtest/gtest.h>

using shell_test::Clock;
using testing_support::TestWorld;

namespace {

// The level under test sits behind the whole helper game: addGame fills indices 0 to 12, so the
// scene added next is 13. Adding a scene to addGame would shift that number. One frame has run by
// the time a test gets the level.
struct Level {
    TestWorld w{shell_test::registerHelpers};
    explicit Level(const std::string& pauseFields = "", const std::string& extra = "") {
        shell_test::addGame(w);
        w.addScene(shell_test::levelScene(pauseFields, extra)); // 13
        w.start(13);
        w.frames(1);
    }
    Clock& clock() { return w.behaviour<Clock>("Clock"); }
    float rockY() { return w.object("Rock").position().y; }
    game::PauseMenu& menu() { return w.behaviour<game::PauseMenu>("Canvas"); }
};

TEST(PauseMenu, PanelsStartHiddenAndLevelEndAnswersMessageAndDirectCall) {
    Level l;
    // levelScene leaves both panels active in its data, so finding them hidden here means the menu
    // hid them itself.
    EXPECT_FALSE(l.w.object("Canvas/PausePanel").activeSelf());
    EXPECT_FALSE(l.w.object("Canvas/LevelEnd").activeSelf());
    l.w.object("Canvas").sendMessage(game::message::ShowLevelEnd);
    EXPECT_TRUE(l.w.object("Canvas/LevelEnd").activeSelf());
    // Hidden again so that the direct calls below have to show it; otherwise the panel opened by
    // the message would satisfy the check. The second direct call meets an open panel and must
    // leave it open.
    l.w.object("Canvas/LevelEnd").setActive(false);
    l.w.scene().findWithTag(game::tag::Canvas)->getBehaviour<game::PauseMenu>()->ShowLevelEnd();
    l.menu().ShowLevelEnd();
    EXPECT_TRUE(l.w.object("Canvas/LevelEnd").activeSelf());
    // The level runs on behind the panel.
    const int ticks = l.clock().ticks;
    const float y = l.rockY();
    l.w.frames(30);
    EXPECT_EQ(l.w.engine().timeScale(), 1);
    EXPECT_GT(l.clock().ticks, ticks);
    EXPECT_LT(l.rockY(), y);
    EXPECT_TRUE(l.w.object("Canvas/LevelEnd").activeSelf());
    EXPECT_FALSE(l.menu().isPaused);
}

TEST(PauseMenu, PauseStopsTimersSequencesAndPhysicsAndResumeRestartsThem) {
    Level l;
    l.w.click("Canvas/Pause");
    EXPECT_FALSE(l.w.object("Canvas/PausePanel").activeSelf()); // follows on the next frame
    l.w.frames(1);
    EXPECT_TRUE(l.w.object("Canvas/PausePanel").activeSelf());
    EXPECT_EQ(l.w.engine().timeScale(), 0);
    // The baselines are taken after the frame that applied the pause, so they hold no progress
    // from time that was still running. The equality checks can then be exact, even for the rock's
    // float height.
    const int ticks = l.clock().ticks, steps = l.clock().steps;
    const float y = l.rockY();
    l.w.frames(120);
    EXPECT_EQ(l.clock().ticks, ticks);
    EXPECT_EQ(l.clock().steps, steps);
    EXPECT_EQ(l.rockY(), y);

    l.w.click("Canvas/PausePanel/Resume");
    l.w.frames(1);
    EXPECT_FALSE(l.w.object("Canvas/PausePanel").activeSelf());
    EXPECT_EQ(l.w.engine().timeScale(), 1);
    l.w.frames(30);
    EXPECT_GT(l.clock().ticks, ticks);
    EXPECT_GT(l.clock().steps, steps);
    EXPECT_LT(l.rockY(), y);
}

TEST(PauseMenu, SceneDataMayStartItPausedAndItThenHoldsTheTimeScaleEveryFrame) {
    Level l(R"("isPaused": true)");
    EXPECT_TRUE(l.w.object("Canvas/PausePanel").activeSelf());
    EXPECT_EQ(l.w.engine().timeScale(), 0);
    // Running and not paused, it overrules anything else that freezes the scene.
    l.menu().ResumePlease();
    // This frame lets the resume take effect first. The 1 read at the end can then come only from
    // the menu overwriting the 0 set from outside, not from the resume itself.
    l.w.frames(1);
    l.w.engine().setTimeScale(0);
    l.w.frames(1);
    EXPECT_EQ(l.w.engine().timeScale(), 1);
}

TEST(PauseMenu, MissingPanelsLeaveOnlyTheTimeScale) {
    TestWorld w(shell_test::registerHelpers);
    w.addScene(R"([{"name": "Canvas", "tag": "Canvas", "behaviours": [{"type": "PauseMenu"}]}])");
    w.start();
    w.frames(1);
    auto& menu = w.behaviour<game::PauseMenu>("Canvas");
    // With no panel fields in the scene data this call has nothing to show. Getting past it
    // without a failure is the check.
    menu.ShowLevelEnd();
    menu.PausePlease();
    w.frames(1);
    EXPECT_EQ(w.engine().timeScale(), 0);
    menu.ResumePlease();
    w.frames(1);
    EXPECT_EQ(w.engine().timeScale(), 1);
}

TEST(PauseMenu, RestartFromThePausedStateRunsTheLoadingWaitAndOpensTheChosenLevel) {
    Level l;
    // The loading scene opens the index held in this static, so the last check expects 8 and not
    // the level that was left.
    game::Loading::scene = 8;
    l.w.click("Canvas/Pause");
    l.w.frames(5);
    l.w.click("Canvas/PausePanel/Restart");
    EXPECT_FALSE(l.menu().isPaused);
    l.w.frames(1);
    ASSERT_EQ(l.w.engine().sceneIndex(), game::scene::Loading);
    EXPECT_EQ(l.w.engine().timeScale(), 1);
    // The two waits bracket the loading time: still loading after 1.9 s, done by 2.1 s.
    l.w.seconds(1.9);
    EXPECT_EQ(l.w.engine().sceneIndex(), game::scene::Loading);
    l.w.seconds(0.2);
    EXPECT_EQ(l.w.engine().sceneIndex(), 8);
}

// Every way of leaving a scene opens the next one running, also when the scene being left
// is held frozen, by the pause menu or by a level's start freeze; and the loading scene
// reached from there ends.
TEST(FrozenScenes, EveryWayOutOpensTheNextSceneRunning) {
    const std::string freezer = R"({"name": "Freeze", "behaviours": [{"type": "Freezer"}]})";
    const std::string heldLevel = R"("isPaused": true)";
    struct Case {
        const char* what;
        std::string pauseFields, extra;
        // An index of 0 or more picks one of addGame's scenes; -1 picks the level added inside the
        // loop.
        int from;
        const char* button;
        int opens;
    };
    const Case cases[] = {
        {"GOTOMM", "", "", 2, "Canvas/Back", 0},
        {"GoToMainMenu", "", "", 1, "Canvas/Back", 0},
        {"pause menu: main menu", heldLevel, "", -1, "Canvas/PausePanel/Menu", 0},
        {"pause menu: restart", heldLevel, "", -1, "Canvas/PausePanel/Restart", 5},
        {"pause menu: next level", heldLevel, "", -1, "Canvas/LevelEnd/Next", 12},
        {"a level's start freeze, main menu", "", freezer, -1, "Canvas/PausePanel/Menu", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w(shell_test::registerHelpers);
        shell_test::addGame(w);
        // A level whose pause menu is held off while its director keeps it frozen.
        std::string extra = c.extra;
        const int level = w.addScene(shell_test::levelScene(c.pauseFields, extra));
        if (!extra.empty()) {
            w.start(level);
            // An enabled, unpaused menu sets the time scale back to 1 on its next frame, so it has
            // to be off before the first frame or the freeze would not last.
            w.behaviour<game::PauseMenu>("Canvas").setEnabled(false);
        } else {
            w.start(c.from >= 0 ? c.from : level);
        }
        w.frames(1);
        // The back scenes carry no pause menu or freezer, so their freeze is set by hand.
        if (c.from >= 0) w.engine().setTimeScale(0);
        ASSERT_EQ(w.engine().timeScale(), 0);
        // The Next button sits in the hidden level-end panel, and the pause panel is hidden in the
        // start-freeze case. For Canvas/Back the parent is the canvas, which is already active.
        w.object(c.button).parent()->setActive(true);
        w.click(c.button);
        w.frames(1);
        ASSERT_EQ(w.engine().sceneIndex(), c.opens);
        EXPECT_EQ(w.engine().timeScale(), 1);
        // On to the loading scene and through it.
        if (c.opens == 0) w.click("Canvas/Play");
        if (c.opens == 0 || c.opens == 5) {
            w.seconds(2.2);
            EXPECT_EQ(w.engine().sceneIndex(), game::scene::FirstLevel);
        }
    }
}

TEST(FrozenScenes, LoadingSceneOpensItsLevelRunningWhenFrozenOnItsLastFrame) {
    TestWorld w(shell_test::registerHelpers);
    shell_test::addGame(w);
    const int loading = w.addScene(R"([{"name": "Loader", "behaviours": [{"type": "Loading"}]},
        {"name": "Freeze", "behaviours": [{"type": "Freezer", "at": 2.2}]}])");
    w.start(loading);
    // Eight quarter-second frames make 2.0 s, short of the freezer's 2.2, so time still runs here.
    w.frames(8, 0.25f);
    EXPECT_EQ(w.engine().timeScale(), 1);
    w.frames(1, 0.25f); // 2.25 s: the switch and the freeze fall on the same frame
    EXPECT_EQ(w.engine().sceneIndex(), game::scene::FirstLevel);
    EXPECT_EQ(w.engine().timeScale(), 1);
}

} // namespace
