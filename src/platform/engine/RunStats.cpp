#include "platform/engine/RunStats.h"

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/world/Physics.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

// Defined by the counting allocator when the program links it.
extern "C" std::uint64_t hp_heap_allocations() __attribute__((weak));

namespace hp {

namespace {
// Taken while the program's statics are set up: as near its start as it can see.
const auto kProgramStart = std::chrono::steady_clock::now();

constexpr double kFirstBucket = 1e-7;
constexpr double kBucketRatio = 1.05;
constexpr int kFramesBeforeSteady = 60;

// What a late or a normal frame's time went on, in the order of a frame.
constexpr const char* kPhaseNames[] = {"update", "physics", "draw", "present", "sleep", "other"};
// The histogram's edges, in ms: around one refresh finely, then the kinds of late.
constexpr double kHistogramEdges[] = {15, 16.7, 18, 20, 25, 33, 50};

// The start's steps, in the order they were done; a fixed store, so marking one never
// allocates, and the few a run has always fit.
struct StartupSteps {
    struct Step {
        const char* name;
        std::chrono::steady_clock::time_point at;
    };
    std::array<Step, 24> steps{};
    std::size_t count = 0;
    bool over = false; // the first frame is out
};
StartupSteps& startupSteps() {
    static StartupSteps steps;
    return steps;
}

std::uint64_t allocationsSoFar() {
    return hp_heap_allocations ? hp_heap_allocations() : 0;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
} // namespace

// The kernel keeps this process's own high-water mark in VmHWM (KiB). ru_maxrss is only
// the fallback where /proc is missing: after an exec it still holds the launcher's peak.
double peakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("VmHWM:")) continue;
        std::istringstream fields(line.substr(6));
        double kib = 0;
        if (fields >> kib) return kib / 1024.0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void startupStep(const char* step) {
    StartupSteps& s = startupSteps();
    if (s.over || s.count == s.steps.size()) return;
    s.steps[s.count++] = {step, std::chrono::steady_clock::now()};
}

bool RunStats::countsAllocations() {
    return hp_heap_allocations != nullptr;
}

void RunStats::Costs::add(double s) {
    const double scaled = std::max(s, kFirstBucket) / kFirstBucket;
    const auto i = static_cast<std::size_t>(std::log(scaled) / std::log(kBucketRatio));
    ++buckets_[std::min(i, buckets_.size() - 1)];
    ++count_;
    sum_ += s;
    max_ = std::max(max_, s);
}

double RunStats::Costs::percentile(double p) const {
    const auto rank = static_cast<std::uint64_t>(std::ceil(p * static_cast<double>(count_)));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        seen += buckets_[i];
        // A bucket's upper edge, never above what was seen.
        if (seen >= rank && seen > 0)
            return std::min(max_, kFirstBucket * std::pow(kBucketRatio, i + 1.0));
    }
    return max_;
}

RunStats::RunStats() : allocationsAtFrame_(allocationsSoFar()) {}

void RunStats::beginFrame(const Engine& engine) {
    closeFrame();
    const Clock::time_point now = Clock::now();
    closeInterval(now);
    const Scene* scene = engine.scene();
    if (engine.scenesOpened() != sceneOpening_) framesInScene_ = 0;
    sceneOpening_ = engine.scenesOpened();
    steady_ = ++framesInScene_ > kFramesBeforeSteady;
    stepsBefore_ = engine.physicsSteps();
    physicsBefore_ = engine.physicsSeconds();
    triggerTestsBefore_ = scene ? scene->physics().triggerPairsTested() : 0;
    allocationsAtFrame_ = allocationsSoFar();
    frameStart_ = phaseStart_ = now;
    phases_ = {};
}

void RunStats::endSimulation(const Engine& engine) {
    const Clock::time_point now = Clock::now();
    const double simulated = seconds(now - frameStart_);
    simulation_.add(simulated);
    phases_[Physics] = engine.physicsSeconds() - physicsBefore_;
    phases_[Update] = std::max(0.0, simulated - phases_[Physics]);
    phaseStart_ = now;
    ++frames_;
    gameTime_ += engine.deltaTime(); // the frame's, as no physics step is under way
    steps_ += engine.physicsSteps() - stepsBefore_;
    if (const Scene* scene = engine.scene()) {
        // After a switch the new scene's count starts from nothing.
        const std::uint64_t tests = scene->physics().triggerPairsTested();
        const bool same = engine.scenesOpened() == sceneOpening_;
        triggerTests_ += same ? tests - triggerTestsBefore_ : tests;
        if (!same) steady_ = false;
        mostLive_ = std::max(mostLive_, scene->liveCount());
    }
    allocationsAtEnd_ = allocationsSoFar();
    if (frames_ == 1) startupStep("the first frame's simulation");
    if (startup_ < 0) startup_ = seconds(now - kProgramStart);
}

void RunStats::endDrawing() {
    const Clock::time_point now = Clock::now();
    phases_[Draw] = seconds(now - phaseStart_);
    phaseStart_ = now;
    drawing_.add(phases_[Draw]);
    // Offscreen, a drawn frame is finished once its picture is; a window's once presented.
    if (drawing_.count() == 1) {
        startupStep("the first frame drawn");
        startup_ = seconds(now - kProgramStart);
    }
    allocationsAtEnd_ = allocationsSoFar();
}

void RunStats::endPresenting() {
    const Clock::time_point now = Clock::now();
    phases_[Present] = seconds(now - phaseStart_);
    phaseStart_ = now;
    if (!presented_) {
        presented_ = true;
        startupStep("the first frame presented");
        startupSteps().over = true;
        startup_ = seconds(now - kProgramStart);
    }
    // Only a steady frame that was drawn and shown speaks for the pacing.
    measured_ = steady_;
}

void RunStats::endPacing() {
    const Clock::time_point now = Clock::now();
    phases_[Sleep] = seconds(now - phaseStart_);
    phaseStart_ = now;
}

// The interval from the frame under way's start to `now`, the next one's, and what it
// was spent on; events, the bot's turn and the like are "other".
void RunStats::closeInterval(Clock::time_point now) {
    if (!measured_) return;
    measured_ = false;
    phases_[Other] = seconds(now - phaseStart_);
    const double interval = seconds(now - frameStart_);
    intervals_.add(interval);
    const double limits[] = {1.0 / 60, 0.020, 0.033};
    for (std::size_t i = 0; i < late_.size(); ++i)
        if (interval > limits[i]) ++late_[i];
    std::size_t bucket = 0;
    while (bucket < std::size(kHistogramEdges) && interval * 1e3 > kHistogramEdges[bucket])
        ++bucket;
    ++histogram_[bucket];
    for (std::size_t i = 0; i < kPhases; ++i) {
        phaseTotals_[i] += phases_[i];
        if (interval > 0.020) lateTotals_[i] += phases_[i];
    }
}

void RunStats::closeFrame() {
    if (!steady_) return;
    steady_ = false;
    // The frame and its drawing only: not a bot's turn or the window's events around them.
    const std::uint64_t made = allocationsAtEnd_ - allocationsAtFrame_;
    steadyAllocations_ += made;
    worstSteadyFrame_ = std::max(worstSteadyFrame_, made);
    if (made) ++allocatingFrames_;
    ++steadyFrames_;
}

void RunStats::print(const Engine& engine, std::ostream& out) {
    closeFrame();
    const auto us = [](double s) { return s * 1e6; };
    const double wall = seconds(Clock::now() - kProgramStart);
    out << std::fixed << std::setprecision(1);
    out << "stats:\n";
    out << "  frames                " << frames_ << "\n";
    out << "  game time             " << gameTime_ << " s\n";
    out << "  wall time             " << std::setprecision(3) << wall << " s";
    if (wall > 0) out << " (" << std::setprecision(0) << gameTime_ / wall << "x real time)";
    out << std::setprecision(1) << "\n";
    out << "  simulation per frame  mean " << us(simulation_.mean()) << " us, p99 "
        << us(simulation_.percentile(0.99)) << " us, max " << us(simulation_.max()) << " us\n";
    if (drawing_.empty())
        out << "  drawing per frame     not drawn\n";
    else
        out << "  drawing per frame     mean " << us(drawing_.mean()) << " us, p99 "
            << us(drawing_.percentile(0.99)) << " us, max " << us(drawing_.max()) << " us\n";
    if (!drawing_.empty() && !intervals_.empty()) {
        out << "  frame intervals       " << intervals_.count() << " steady, " << late_[0]
            << " over 16.7 ms, " << late_[1] << " over 20 ms, " << late_[2] << " over 33 ms; p99 "
            << us(intervals_.percentile(0.99)) / 1000 << " ms, max " << us(intervals_.max()) / 1000
            << " ms\n";
        // The edges as written: 15, 16.7.
        out << std::defaultfloat << std::setprecision(3);
        out << "  interval histogram    under " << kHistogramEdges[0] << " ms " << histogram_[0];
        for (std::size_t i = 1; i < std::size(kHistogramEdges); ++i)
            out << ", " << kHistogramEdges[i - 1] << "-" << kHistogramEdges[i] << " "
                << histogram_[i];
        out << ", over " << kHistogramEdges[std::size(kHistogramEdges) - 1] << " "
            << histogram_.back() << "\n"
            << std::fixed << std::setprecision(1);
        const auto phases = [&](const Phases& totals, std::uint64_t count) {
            out << std::setprecision(2);
            for (std::size_t i = 0; i < kPhases; ++i)
                out << (i ? ", " : "") << kPhaseNames[i] << " "
                    << totals[i] * 1e3 / static_cast<double>(count);
            out << " ms" << std::setprecision(1);
        };
        out << "  a frame's time        ";
        phases(phaseTotals_, intervals_.count());
        out << " (mean)\n";
        out << "  a late frame's time   ";
        if (late_[1] == 0)
            out << "none over 20 ms";
        else {
            phases(lateTotals_, late_[1]);
            out << " (mean of " << late_[1] << " over 20 ms)";
        }
        out << "\n";
    }
    out << "  physics steps         " << steps_ << "\n";
    out << "  trigger pairs tested  "
        << (steps_ ? static_cast<double>(triggerTests_) / static_cast<double>(steps_) : 0.0)
        << " per step\n";
    if (!countsAllocations())
        out << "  heap allocations      not counted in this build\n";
    else if (steadyFrames_ == 0)
        out << "  heap allocations      no steady frames (none after a scene's first second)\n";
    else
        out << "  heap allocations      " << std::setprecision(2)
            << static_cast<double>(steadyAllocations_) / static_cast<double>(steadyFrames_)
            << " per steady frame (most " << worstSteadyFrame_ << ", " << allocatingFrames_
            << " frames allocating, over " << steadyFrames_ << " frames)" << std::setprecision(1)
            << "\n";
    out << "  most live objects     " << mostLive_ << "\n";
    out << "  peak memory           " << peakMemoryMiB() << " MiB\n";
    if (startup_ >= 0) {
        out << "  start-up              " << startup_ * 1e3 << " ms to the first "
            << (presented_ ? "presented" : "finished") << " frame\n";
        const StartupSteps& steps = startupSteps();
        auto since = kProgramStart;
        for (std::size_t i = 0; i < steps.count; ++i) {
            const std::string name = steps.steps[i].name;
            out << "    " << std::left << std::setw(30) << name << std::right << std::setw(7)
                << seconds(steps.steps[i].at - since) * 1e3 << " ms\n";
            since = steps.steps[i].at;
        }
    }
    const int index = engine.sceneIndex();
    const SceneDesc* scene = index >= 0 ? engine.content().scene(index) : nullptr;
    out << "  scene at the end      " << index << " (" << (scene ? scene->file : "none") << ")\n";
}

} // namespace hp
