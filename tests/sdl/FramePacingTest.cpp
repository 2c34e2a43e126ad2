#include "LoopWindow.h"

#include "platform/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

using testing_support::TestWorld;

namespace {

// Frames on a clock of their own: each takes `spent` (or the next of `spents`) from its
// start, then waits as the pacer says. Returns the waits.
struct PacedClock {
    hp::sdl::FramePacer& pacer;
    bool hidden = false;
    double now = 100; // any clock: the pacer keeps no origin
    double frame(double spent) {
        const double start = now, end = now + spent;
        const double next = pacer.nextStart(start, hidden);
        now = std::max(end, next);
        return now - end;
    }
};

TEST(FramePacer, HoldsTheRefreshWheneverPresentingReturnsTooSoon) {
    constexpr double kRefresh = 1.0 / 60, kCap = 1.0 / 30;
    constexpr double kGrid = hp::sdl::FramePacer::kVsyncGrid;
    struct Case {
        const char* what;
        bool vsync, hidden;
        double refreshHz, spent; // every frame alike
        double wait;             // after the frames have settled
    } cases[] = {
        {"vsync that waits: nothing more", true, false, 60, kRefresh, 0},
        {"vsync, heavy frames: nothing more", true, false, 60, 0.03, 0},
        {"vsync reported, none real: held near the refresh", true, false, 60, 0.002,
         kGrid * kRefresh - 0.002},
        {"a present that copies for half a refresh", true, false, 60, 0.5 * kRefresh,
         (kGrid - 0.5) * kRefresh},
        {"a 144 Hz display without real vsync", true, false, 144, 0.001, kGrid / 144 - 0.001},
        {"no refresh rate known: near the frame cap", true, false, 0, 0.002, kGrid * kCap - 0.002},
        {"no vsync: the frame cap", false, false, 60, 0.002, kCap - 0.002},
        {"no vsync, over the cap: no wait", false, false, 60, 0.05, 0},
        {"hidden: a slow tick", true, true, 60, 0.001, 0.049},
    };
    for (const Case& c : cases) {
        hp::sdl::FramePacer pacer(c.vsync, kCap);
        pacer.setRefresh(c.refreshHz);
        PacedClock clock{pacer, c.hidden};
        double wait = -1;
        for (int i = 0; i < 30; ++i)
            wait = clock.frame(c.spent);
        EXPECT_NEAR(wait, c.wait, 1e-6) << c.what;
    }
}

// A display whose present waits for its refresh, a little off the rate it reports (whole
// hertz, rounded). Held at first (it is not yet known to wait), the loop never makes a
// frame miss a refresh, through quick frames and slow ones, and within a second it stops
// adding waits of its own.
TEST(FramePacer, ARealVsyncNeverMissesARefreshForTheGrid) {
    for (double realHz : {59.6, 60.0, 60.4}) {
        hp::sdl::FramePacer pacer(true, 1.0 / 60);
        pacer.setRefresh(60);
        const double refresh = 1.0 / realHz;
        double now = 0.0041, lastEnd = -1;
        int missed = 0, lateWaits = 0;
        for (int i = 0; i < 600; ++i) {
            const double start = now;
            const bool slow = i % 97 == 50;
            const double render = slow ? 1.4 * refresh : 0.001 + 0.0001 * (i % 7);
            const double end = std::ceil((start + render) / refresh - 1e-9) * refresh;
            if (lastEnd >= 0 && !slow && end - lastEnd > 1.5 * refresh) ++missed;
            const double next = pacer.nextStart(start, false);
            if (i >= 60 && next > end + 1e-12) ++lateWaits;
            lastEnd = end;
            now = std::max(end, next);
        }
        EXPECT_EQ(missed, 0) << realHz << " Hz";
        EXPECT_EQ(lateWaits, 0) << realHz << " Hz";
    }
    // The first frame of all is held: a loop that has not yet seen a present wait must not
    // spin meanwhile.
    hp::sdl::FramePacer fresh(true, 1.0 / 60);
    fresh.setRefresh(60);
    PacedClock first{fresh};
    EXPECT_GT(first.frame(0.001), 0.01);
}

// Held to the refresh, frames start one period apart whatever each one cost: a frame
// that starts late (the system woke the loop late) is followed by a shorter wait, and one
// later than a whole period starts afresh instead of a burst of short frames.
TEST(FramePacer, AHeldLoopKeepsItsFramesOnAFixedGrid) {
    constexpr double kPeriod = 1.0 / 60;
    hp::sdl::FramePacer pacer(false, kPeriod);
    PacedClock clock{pacer};
    std::vector<double> starts;
    const auto run = [&](double spent, double lateWakeUp = 0) {
        clock.now += lateWakeUp;
        starts.push_back(clock.now);
        clock.frame(spent);
    };
    for (int i = 0; i < 10; ++i)
        run(0.002 + 0.001 * (i % 3)); // uneven frames, even starts
    run(0.002, 0.006);                // woken 6 ms late
    run(0.002);
    run(0.002);
    for (std::size_t i = 1; i < 10; ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], kPeriod, 1e-9) << i;
    EXPECT_NEAR(starts[10] - starts[9], kPeriod + 0.006, 1e-9);
    EXPECT_NEAR(starts[11] - starts[10], kPeriod - 0.006, 1e-9) << "back on the grid";
    EXPECT_NEAR(starts[12] - starts[11], kPeriod, 1e-9);

    // A frame that took three periods: the next starts at once, then a period apart.
    starts.clear();
    run(3 * kPeriod);
    run(0.002);
    run(0.002);
    EXPECT_NEAR(starts[1] - starts[0], 3 * kPeriod, 1e-9);
    EXPECT_NEAR(starts[2] - starts[1], kPeriod, 1e-9) << "no burst to make up for it";
}

// Woken by an absolute deadline: the sleep ends at it, never before, whatever the time
// spent getting to sleep.
TEST(FramePacer, SleepsUntilTheDeadlineItself) {
    for (double ahead : {0.0, -0.01, 0.002, 0.011}) {
        const double deadline = hp::sdl::steadySeconds() + ahead;
        hp::sdl::sleepUntil(deadline);
        EXPECT_GE(hp::sdl::steadySeconds(), deadline) << ahead;
    }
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
