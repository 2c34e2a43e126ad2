#pragma once

#include "platform/base/Random.h"
#include "platform/base/SavedInts.h"
#include "platform/base/SlotPool.h"
#include "platform/engine/Services.h"
#include "platform/objects/RunList.h"
#include "platform/objects/Scheduler.h"
#include "platform/world/Input.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace hp {

class Behaviour;
class Content;
class Diagnostics;
class Registry;
class Scene;
struct Settings;
struct Template;

struct EngineOptions {
    std::filesystem::path saveFile; // empty: saved integers in memory only
    std::uint32_t seed = 1;
};

// The engine: keeps exactly one scene open and runs its frames.
//
// One frame, in this order: start of behaviours not yet started; the physics steps that
// are due, each = every fixedUpdate, one Box2D step, then that step's contact hooks;
// every update; timed sequences and timer calls whose time has come, in the order they
// fall due; removals that are due; a requested scene switch.
//
// Frame time = real frame time (capped, maxFrameTime) x the time scale as the frame's
// starts leave it, so a freeze in a start holds from the first frame. Each physicsStep of
// accumulated scaled time makes one physics step. Opening a scene sets the time scale
// back to 1, so no path into a scene can leave it frozen.
class Engine {
  public:
    Engine(const Content& content, const Registry& registry, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens a scene at once (start-up, tests). Behaviours use loadScene, which switches at
    // the end of the frame.
    void openScene(int index);
    void loadScene(int index);
    Scene* scene() const { return scene_.get(); }
    int sceneIndex() const;

    void frame(float realSeconds);
    void runFrames(int count, float realSeconds = 1.0f / 60.0f);
    void runSeconds(double realSeconds, float frameSeconds = 1.0f / 60.0f);
    // Leaves the scene (onDisable, onDestroy) and writes the saved integers.
    void shutdown();

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : deltaTime_; }
    bool inFixedStep() const { return inFixedStep_; }
    float fixedDeltaTime() const { return physicsStep_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    double time() const { return time_; } // scaled seconds since the scene opened
    double realTime() const { return realTime_; }
    std::uint64_t frameCount() const { return frames_; }
    std::uint64_t physicsSteps() const { return steps_; }
    // Wall time spent in the physics steps themselves, over the engine's life.
    double physicsSeconds() const { return physicsSeconds_; }
    std::uint64_t scenesOpened() const { return scenesOpened_; }

    void invoke(Behaviour& owner, std::string_view method, float delay, float interval);
    void cancelInvoke(Behaviour& owner);
    void startSequence(Behaviour& owner, Sequence sequence);
    Scheduler& scheduler() { return scheduler_; }

    const Content& content() const { return content_; }
    const Registry& registry() const { return registry_; }
    const Settings& settings() const;
    SavedInts& saved() { return *saved_; }
    Random& random() { return random_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }

    // Builds every scene and template without running any hook, reporting every problem.
    void checkAll(Diagnostics& diagnostics);

    // A hash of what a replay must reproduce: object names, tags, positions, active flags,
    // saved integers, time. Game code may fold its own counters in.
    std::uint64_t stateHash() const;

    // Internals used by Scene.
    // The most copies of a template a scene has held at once, so that the next scene to
    // build its prototype makes that many ready as it opens; 0 for one never spawned.
    std::size_t copiesHeld(const Template& tmpl) const;
    void heldCopies(const Template& tmpl, std::size_t copies);
    void registerBehaviour(Behaviour& b);
    void unregisterBehaviour(Behaviour& b);
    Behaviour* behaviour(std::uint64_t serial) const;
    void queueStart(Behaviour& b);
    // Deferred removal: the passes drop the behaviours of removed objects.
    void dropUnregistered();

  private:
    void runStarts();
    void fixedStep(float frameLeft);
    void switchScene(int index);
    void closeScene();

    const Content& content_;
    const Registry& registry_;
    const float physicsStep_;
    std::unique_ptr<SavedInts> saved_;
    Random random_;
    Services services_;
    Input input_;
    Scheduler scheduler_;
    std::unique_ptr<Scene> scene_;
    int requestedScene_ = -1;
    int missingSceneLogged_ = -1; // the last unknown scene index reported

    float timeScale_ = 1;
    float deltaTime_ = 0;
    double time_ = 0, realTime_ = 0, accumulator_ = 0, physicsSeconds_ = 0;
    std::uint64_t frames_ = 0, steps_ = 0, scenesOpened_ = 0;
    bool inFixedStep_ = false;

    // Live behaviours by serial: a slot and its generation, so a serial kept past its
    // behaviour finds nothing, and registering one allocates only when more are alive.
    SlotPool<Behaviour*> behaviours_;
    // The open scene's behaviours with an update or a fixedUpdate, in the passes' order.
    RunList updaters_, fixedUpdaters_;
    std::vector<std::uint64_t> pendingStarts_;
    std::vector<std::uint64_t> startsWaiting_; // runStarts' own, kept for its capacity
    std::vector<std::pair<const Template*, std::size_t>> copiesHeld_;
};

} // namespace hp
