#pragma once

namespace hp::sdl {

// How long to wait after each frame. Without vsync the frame cap holds. With vsync the
// present should do the waiting, but some drivers report vsync and return at once: a loop
// that trusted them would spin the CPU at hundreds of frames a second. So frames that
// come back from presenting faster than the display refreshes are held to the refresh.
class FramePacer {
  public:
    FramePacer(bool vsync, double capSeconds) : vsync_(vsync), cap_(capSeconds) {}

    // The display's refresh rate in Hz; 0 when the display does not say.
    void setRefresh(double hz) { period_ = hz > 0 ? 1.0 / hz : 0; }
    // Seconds to sleep after a frame that took `spent` seconds from its start to the end
    // of presenting (or of the simulation, when hidden and nothing was drawn).
    double wait(double spent, bool hidden);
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
};

} // namespace hp::sdl
