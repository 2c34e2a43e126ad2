#pragma once

namespace hp::sdl {

// When to start the next frame: frames start on a fixed grid, one period apart, so a frame
// that starts a little late (a slow wake-up) is followed by a shorter wait and one late
// frame costs one late frame, not a late frame and a short catch-up; a frame later than a
// whole period starts a new grid rather than a burst of frames to make up for it.
//
// Without vsync the period is the frame cap. With vsync the present should do the waiting,
// but some drivers report vsync and return at once (or after a slow copy of part of a
// refresh): a loop that trusted them would spin at hundreds of frames a second, and one
// that guessed from how long presenting takes would guess both ways as the copy's time
// hovered. So a vsync loop is held to a grid a little faster than the display's refresh:
// where presenting waits for the display, every frame ends after its place on that grid
// and none waits; where it does not, frames are held near the refresh.
class FramePacer {
  public:
    // The vsync grid's period, as a part of the display's: below 1 by more than the
    // rounding of a refresh rate to whole hertz, so a real vsync never waits on it.
    static constexpr double kVsyncGrid = 0.98;

    FramePacer(bool vsync, double capSeconds) : vsync_(vsync), cap_(capSeconds) {}

    // The display's refresh rate in Hz; 0 when the display does not say.
    void setRefresh(double hz) { period_ = hz > 0 ? 1.0 / hz : 0; }
    // When to start the next frame (seconds, on the caller's clock) after one that started
    // at `start`; a time already past means at once.
    double nextStart(double start, bool hidden);

  private:
    // While hidden nothing is drawn and presenting does not wait: a slow tick saves power.
    static constexpr double kHidden = 0.05;

    bool vsync_;
    double cap_;
    double period_ = 0;
    // The start the grid gave the frame that just ended; none (-1) off the grid.
    double due_ = -1;
};

// Sleeps until `deadline`, seconds on std::chrono::steady_clock, to the timer's own
// precision: an absolute wake-up, so time spent getting to sleep is not added to it.
void sleepUntil(double deadline);
// Seconds on std::chrono::steady_clock, the clock sleepUntil sleeps on.
double steadySeconds();

} // namespace hp::sdl
