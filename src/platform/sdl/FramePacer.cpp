/*
 * Turns a frame's measured time into the sleep after it, by hidden tick, frame cap or refresh,
 * never negative.
 */
#include "platform/sdl/FramePacer.h"

#include <algorithm>

namespace hp::sdl {

double FramePacer::wait(double spent, bool hidden) {
    if (hidden) return std::max(0.0, kHidden - spent);
    if (!vsync_) return std::max(0.0, cap_ - spent);
    recent_ += 0.25 * (spent - recent_);
    if (!holdingVsync()) return 0;
    return std::max(0.0, refresh() - spent);
}

} // namespace hp::sdl
