#pragma once

namespace hp::sdl {

// When to start the next frame. Without vsync the frame cap holds. With vsync the present
// should do the waiting, but some drivers report vsync and return at once: a loop that
// trusted them would spin the CPU at hundreds of frames a second. So frames that come back
// from presenting faster than the display refreshes are held to the refresh.
//
// A held loop starts its frames on a fixed grid, one period apart: a frame that starts a
// little late is followed by a shorter wait, so one slow wake-up costs one late frame, not
// a late frame and a short catch-up, and the cadence never drifts. A frame later than a
// whole period starts a new grid rather than a burst of frames to make up for it.
class FramePacer {
  public:
    FramePacer(bool vsync, double capSeconds) : vsync_(vsync), cap_(capSeconds) {}

    // The display's refresh rate in Hz; 0 when the display does not say.
    void setRefresh(double hz) { period_ = hz > 0 ? 1.0 / hz : 0; }
    // When to start the next frame (seconds, on the caller's clock) after a frame that
    // started at `start` and ended at `end`, presenting (or its simulation, when hidden
    // and nothing was drawn); `end` or earlier: at once.
    double nextStart(double start, double end, bool hidden);
    bool holdingVsync() const { return vsync_ && recent_ < kFast * refresh(); }

  private:
    double refresh() const { return period_ > 0 ? period_ : cap_; }

    // A real vsync's present waits for the display, so a frame lasts about a refresh;
    // well under it on average, the present is not waiting.
    static constexpr double kFast = 0.5;
    // While hidden nothing is drawn and presenting does not wait: a slow tick saves power.
    static constexpr double kHidden = 0.05;

    bool vsync_;
    double cap_;
    double period_ = 0;
    // A running mean of recent frames' time to present: a single quick present right
    // after a slow frame is normal under vsync, many in a row are not. It starts at zero,
    // held, so the first frames never spin either.
    double recent_ = 0;
    // The start the grid gave the frame that just ended; none (-1) when not held.
    double due_ = -1;
};

// Sleeps until `deadline`, seconds on std::chrono::steady_clock, to the timer's own
// precision: an absolute wake-up, so time spent getting to sleep is not added to it.
void sleepUntil(double deadline);
// Seconds on std::chrono::steady_clock, the clock sleepUntil sleeps on.
double steadySeconds();

} // namespace hp::sdl
