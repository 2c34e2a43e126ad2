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
    const Scene* scene = engine.scene();
    if (engine.scenesOpened() != sceneOpening_) framesInScene_ = 0;
    sceneOpening_ = engine.scenesOpened();
    steady_ = ++framesInScene_ > kFramesBeforeSteady;
    stepsBefore_ = engine.physicsSteps();
    triggerTestsBefore_ = scene ? scene->physics().triggerPairsTested() : 0;
    allocationsAtFrame_ = allocationsSoFar();
    const Clock::time_point now = Clock::now();
    // The first steady frame's interval still holds the last unsteady one's.
    if (steady_ && framesInScene_ > kFramesBeforeSteady + 1) {
        const double interval = seconds(now - frameStart_);
        intervals_.add(interval);
        const double limits[] = {1.0 / 60, 0.020, 0.033};
        for (std::size_t i = 0; i < late_.size(); ++i)
            if (interval > limits[i]) ++late_[i];
    }
    frameStart_ = now;
}

void RunStats::endSimulation(const Engine& engine) {
    simulation_.add(seconds(Clock::now() - frameStart_));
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
    if (startup_ < 0) startup_ = seconds(Clock::now() - kProgramStart);
    drawStart_ = Clock::now();
}

void RunStats::endDrawing() {
    const Clock::time_point now = Clock::now();
    drawing_.add(seconds(now - drawStart_));
    // A drawn frame is finished once its picture is.
    if (drawing_.count() == 1) startup_ = seconds(now - kProgramStart);
    allocationsAtEnd_ = allocationsSoFar();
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
    if (!drawing_.empty() && !intervals_.empty())
        out << "  frame intervals       " << intervals_.count() << " steady, " << late_[0]
            << " over 16.7 ms, " << late_[1] << " over 20 ms, " << late_[2] << " over 33 ms; p99 "
            << us(intervals_.percentile(0.99)) / 1000 << " ms, max " << us(intervals_.max()) / 1000
            << " ms\n";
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
    if (startup_ >= 0)
        out << "  start-up              " << startup_ * 1e3 << " ms to the first finished frame\n";
    const int index = engine.sceneIndex();
    const SceneDesc* scene = index >= 0 ? engine.content().scene(index) : nullptr;
    out << "  scene at the end      " << index << " (" << (scene ? scene->file : "none") << ")\n";
}

} // namespace hp
