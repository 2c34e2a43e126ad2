#include "platform/sdl/FramePacer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>
#include <time.h>

namespace hp::sdl {

double FramePacer::nextStart(double start, bool hidden) {
    if (hidden) {
        due_ = -1;
        return start + kHidden;
    }
    const double period = vsync_ ? kVsyncGrid * (period_ > 0 ? period_ : cap_) : cap_;
    // On the grid while this frame began within a period of its place on it.
    const bool onGrid = due_ >= 0 && start < due_ + period;
    due_ = (onGrid ? due_ : start) + period;
    return due_;
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleepUntil(double deadline) {
#if defined(__linux__)
    // steady_clock is CLOCK_MONOTONIC here: the clock an absolute sleep can wait on.
    timespec at{};
    at.tv_sec = static_cast<time_t>(std::floor(deadline));
    at.tv_nsec = static_cast<long>((deadline - std::floor(deadline)) * 1e9);
    if (at.tv_nsec >= 1000000000L) {
        ++at.tv_sec;
        at.tv_nsec -= 1000000000L;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
#else
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(deadline))));
#endif
}

} // namespace hp::sdl
