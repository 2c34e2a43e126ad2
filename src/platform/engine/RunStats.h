#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <iosfwd>

namespace hp {

class Engine;

// What a run cost, printed at its end (--stats): frames and time, the simulation's and the
// drawing's cost per frame, physics work, heap allocations in steady frames (those after a
// scene's first second), the most live objects, peak memory and the start-up time.
// The process's own peak resident memory, in MiB.
double peakMemoryMiB();

// A step of the start done (the content read, the window open, ...): --stats says how long
// each took. `step` is a literal; steps after the first presented frame are not kept.
void startupStep(const char* step);

class RunStats {
  public:
    RunStats();

    void beginFrame(const Engine& engine);
    void endSimulation(const Engine& engine);
    void endDrawing();
    // The picture is on the screen (a window's present returned).
    void endPresenting();
    // The wait after presenting is over.
    void endPacing();
    void print(const Engine& engine, std::ostream& out);

    // Whether the program counts its heap allocations (the game does; see HeapCount.cpp).
    static bool countsAllocations();

  private:
    using Clock = std::chrono::steady_clock;
    // Frame costs in buckets 5 % apart from 0.1 us, so percentiles need no list of frames.
    class Costs {
      public:
        void add(double seconds);
        bool empty() const { return count_ == 0; }
        std::uint64_t count() const { return count_; }
        double mean() const { return count_ ? sum_ / static_cast<double>(count_) : 0; }
        double max() const { return max_; }
        double percentile(double p) const;

      private:
        std::array<std::uint64_t, 400> buckets_{};
        std::uint64_t count_ = 0;
        double sum_ = 0, max_ = 0;
    };

    void closeFrame();
    void closeInterval(Clock::time_point now);

    // Where a frame's time went, from its start to the next one's.
    enum Phase { Update, Physics, Draw, Present, Sleep, Other, kPhases };
    using Phases = std::array<double, kPhases>;

    Costs simulation_, drawing_;
    // From one frame's start to the next's, in steady frames: a window's pacing.
    Costs intervals_;
    std::array<std::uint64_t, 3> late_{}; // intervals over 16.7, 20 and 33 ms
    std::array<std::uint64_t, 8> histogram_{};
    Phases phases_{};       // the frame under way
    Phases phaseTotals_{};  // over every measured interval
    Phases lateTotals_{};   // over intervals over 20 ms
    bool measured_ = false; // the frame under way was drawn and is steady: its interval counts
    bool presented_ = false;
    Clock::time_point frameStart_;
    Clock::time_point phaseStart_; // where the phase under way began
    double physicsBefore_ = 0;
    std::uint64_t frames_ = 0, steps_ = 0, triggerTests_ = 0;
    std::uint64_t stepsBefore_ = 0, triggerTestsBefore_ = 0;
    double gameTime_ = 0;
    std::size_t mostLive_ = 0;
    std::uint64_t sceneOpening_ = 0;
    std::uint64_t framesInScene_ = 0;
    bool steady_ = false;
    std::uint64_t allocationsAtFrame_ = 0, allocationsAtEnd_ = 0;
    std::uint64_t steadyAllocations_ = 0, steadyFrames_ = 0;
    std::uint64_t worstSteadyFrame_ = 0, allocatingFrames_ = 0;
    double startup_ = -1;
};

} // namespace hp
