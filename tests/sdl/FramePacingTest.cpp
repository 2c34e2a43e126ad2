#include "LoopWindow.h"

#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>

using testing_support::TestWorld;

namespace {

TEST(FramePacer, HoldsTheRefreshWheneverPresentingReturnsTooSoon) {
    constexpr double kRefresh = 1.0 / 60, kCap = 1.0 / 30;
    struct Case {
        const char* what;
        bool vsync, hidden;
        double refreshHz, spent; // every frame alike
        double wait;             // after the frames have settled
    } cases[] = {
        {"vsync that waits: nothing more", true, false, 60, kRefresh, 0},
        {"vsync, heavy frames: nothing more", true, false, 60, 0.03, 0},
        {"vsync reported, none real: held to the refresh", true, false, 60, 0.002,
         kRefresh - 0.002},
        {"a 144 Hz display without real vsync", true, false, 144, 0.001, 1.0 / 144 - 0.001},
        {"no refresh rate known: the frame cap", true, false, 0, 0.002, kCap - 0.002},
        {"no vsync: the frame cap", false, false, 60, 0.002, kCap - 0.002},
        {"no vsync, over the cap: no wait", false, false, 60, 0.05, 0},
        {"hidden: a slow tick", true, true, 60, 0.001, 0.049},
    };
    for (const Case& c : cases) {
        hp::sdl::FramePacer pacer(c.vsync, kCap);
        pacer.setRefresh(c.refreshHz);
        double wait = -1;
        for (int i = 0; i < 30; ++i)
            wait = pacer.wait(c.spent, c.hidden);
        EXPECT_NEAR(wait, c.wait, 1e-6) << c.what;
    }
}

TEST(FramePacer, OneQuickPresentUnderRealVsyncIsNoReasonToWait) {
    hp::sdl::FramePacer pacer(true, 1.0 / 60);
    pacer.setRefresh(60);
    for (int i = 0; i < 30; ++i)
        pacer.wait(1.0 / 60, false);
    // A slow frame, then the present catches the very next refresh.
    pacer.wait(0.03, false);
    EXPECT_EQ(pacer.wait(0.003, false), 0);
    // The first frames of all are held: a loop that has not yet seen a present wait
    // must not spin meanwhile.
    hp::sdl::FramePacer fresh(true, 1.0 / 60);
    fresh.setRefresh(60);
    EXPECT_GT(fresh.wait(0.001, false), 0.01);
}

// The dummy video driver has no display to wait for, yet the software renderer reports
// vsync as asked: the loop must pace itself all the same.
TEST(FramePacer, AWindowWhoseVsyncDoesNotWaitRunsAtTheRefreshNotFlatOut) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TestWorld w;
    w.addScene(R"([{"name": "Camera", "camera": {"halfHeight": 5}},
                   {"name": "Block", "sprite": {"size": [1, 1], "tint": [1, 0, 0]}}])");
    w.start();
    sdl_test::LoopWindow win(w, {.width = 320,
                                 .height = 180,
                                 .rendererFlags = SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC,
                                 .vsync = true});
    ASSERT_TRUE(win.ok()) << win.error();
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(0, &mode);
    const double refresh = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    constexpr int kFrames = 30;
    const auto start = std::chrono::steady_clock::now();
    win.loop().run(kFrames);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Loosely: a shared machine may be slow, never much faster than the display.
    EXPECT_GT(seconds, 0.7 * kFrames / refresh)
        << kFrames << " frames at " << refresh << " Hz came back in " << seconds << " s";
}

} // namespace
