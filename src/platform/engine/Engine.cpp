#include "platform/engine/Engine.h"

#include "platform/base/Log.h"
#include "platform/content/Builder.h"
#include "platform/content/Content.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Scene.h"
#include "platform/world/Physics.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstring>

namespace hp {

Engine::Engine(const Content& content, const Registry& registry, EngineOptions options)
    : content_(content), registry_(registry), physicsStep_(content.settings().physicsStep),
      saved_(std::make_unique<SavedInts>(options.saveFile)), random_(options.seed), input_(*this) {}

Engine::~Engine() {
    shutdown();
}

const Settings& Engine::settings() const {
    return content_.settings();
}

int Engine::sceneIndex() const {
    return scene_ ? scene_->index() : -1;
}

void Engine::setTimeScale(float scale) {
    timeScale_ = std::max(0.0f, scale);
}

void Engine::loadScene(int index) {
    if (!content_.scene(index)) {
        // A button pressed again, or the loading screen asking every frame, says it once; a
        // listed scene whose file is broken has said why already.
        if (index != missingSceneLogged_ && (index < 0 || index >= content_.sceneCount()))
            Log::warning("no scene with index " + std::to_string(index) + "; staying in this one");
        missingSceneLogged_ = index;
        return;
    }
    requestedScene_ = index;
}

void Engine::openScene(int index) {
    switchScene(index);
}

void Engine::closeScene() {
    if (!scene_) return;
    scene_->close();
    scheduler_.clear();
    pendingStarts_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    input_.resetScene();
    scene_.reset();
}

void Engine::switchScene(int index) {
    const SceneDesc* desc = content_.scene(index);
    if (!desc) {
        Log::warning("no scene with index " + std::to_string(index));
        return;
    }
    closeScene();
    saved_->flush();
    requestedScene_ = -1;
    // A scene never opens frozen: the loading scene's wait and every level's start count
    // scaled time, and a frozen scene could otherwise be carried into the next.
    timeScale_ = 1;
    time_ = 0;
    accumulator_ = 0;
    scene_ = std::make_unique<Scene>(*this, index, desc->name);
    ++scenesOpened_;
    Builder::buildScene(*scene_, *desc, nullptr);
    services_.audio().playMusic(desc->music);
    // Awake and onEnable for every live object first, so that no start runs before every
    // awake of the scene.
    std::vector<GameObject*> roots;
    for (auto& o : scene_->objects())
        if (!o->parent()) roots.push_back(o.get());
    for (GameObject* root : roots)
        scene_->wake(*root);
}

void Engine::shutdown() {
    closeScene();
    saved_->flush();
}

std::size_t Engine::copiesHeld(const Template& tmpl) const {
    for (const auto& [t, copies] : copiesHeld_)
        if (t == &tmpl) return copies;
    return 0;
}

void Engine::heldCopies(const Template& tmpl, std::size_t copies) {
    for (auto& [t, most] : copiesHeld_)
        if (t == &tmpl) {
            most = std::max(most, copies);
            return;
        }
    copiesHeld_.emplace_back(&tmpl, copies);
}

void Engine::registerBehaviour(Behaviour& b) {
    const std::uint32_t slot = behaviours_.acquire();
    behaviours_[slot] = &b;
    // The generation above, the slot below; never 0, which is no behaviour.
    b.serial_ = (std::uint64_t{behaviours_.generation(slot)} + 1) << 32 | slot;
    // Only the open scene runs; a scene built for --check never does.
    if (!scene_ || &b.gameObject().scene() != scene_.get()) return;
    if (b.classInfo().updates) updaters_.add(b);
    if (b.classInfo().fixedUpdates) fixedUpdaters_.add(b);
}

void Engine::unregisterBehaviour(Behaviour& b) {
    scheduler_.cancelCalls(b.serial_);
    if (behaviour(b.serial_) == &b) behaviours_.release(static_cast<std::uint32_t>(b.serial_));
    b.runs_ = false;
    b.unregistered_ = true;
}

void Engine::dropUnregistered() {
    updaters_.dropUnregistered();
    fixedUpdaters_.dropUnregistered();
}

Behaviour* Engine::behaviour(std::uint64_t serial) const {
    const auto slot = static_cast<std::uint32_t>(serial);
    const auto generation = static_cast<std::uint32_t>((serial >> 32) - 1);
    return serial != 0 && behaviours_.holds(slot, generation) ? behaviours_[slot] : nullptr;
}

void Engine::queueStart(Behaviour& b) {
    pendingStarts_.push_back(b.serial_);
}

void Engine::runStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<std::uint64_t>& waiting = startsWaiting_;
    waiting.clear();
    // A start may spawn objects, whose starts queue behind these.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = behaviour(pendingStarts_[i]);
        if (!b || b->started_) continue;
        if (!b->isActiveAndEnabled()) {
            waiting.push_back(pendingStarts_[i]); // starts once it is enabled
            continue;
        }
        b->started_ = true;
        b->refreshRuns();
        b->start();
        if (scene_ == nullptr) return;
    }
    // Copied, not swapped: each list keeps the room it has grown.
    pendingStarts_.assign(waiting.begin(), waiting.end());
}

void Engine::fixedStep(float frameLeft) {
    inFixedStep_ = true;
    runStarts();
    fixedUpdaters_.run([](Behaviour& b) { b.fixedUpdate(); });
    const auto before = std::chrono::steady_clock::now();
    scene_->physics().step(fixedDeltaTime(), frameLeft);
    physicsSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    ++steps_;
    scene_->physics().dispatch();
    inFixedStep_ = false;
}

void Engine::frame(float realSeconds) {
    if (!scene_) return;
    realSeconds = std::clamp(realSeconds, 0.0f, content_.settings().maxFrameTime);
    realTime_ += realSeconds;
    ++frames_;
    // Starts first: a director that freezes the level in its start freezes this frame too,
    // so no scaled time passes before its start button. The starts themselves read the
    // frame time as the frame began.
    deltaTime_ = realSeconds * timeScale_;
    runStarts();
    if (!scene_) return;
    deltaTime_ = realSeconds * timeScale_;
    time_ += deltaTime_;

    accumulator_ += deltaTime_;
    const double step = fixedDeltaTime();
    int due = 0;
    double remainder = accumulator_;
    for (; remainder + 1e-9 >= step; remainder -= step)
        ++due;
    for (int i = 0; i < due; ++i) {
        accumulator_ -= step;
        fixedStep(static_cast<float>((due - i) * step + remainder));
    }

    runStarts();
    updaters_.run([](Behaviour& b) { b.update(); });

    scheduler_.run(time_, *this);
    scene_->removeDue(time_);
    scene_->flushRemovals();
    saved_->tick(realSeconds);
    if (requestedScene_ >= 0) switchScene(requestedScene_);
}

void Engine::runFrames(int count, float realSeconds) {
    for (int i = 0; i < count; ++i)
        frame(realSeconds);
}

void Engine::runSeconds(double realSeconds, float frameSeconds) {
    const auto frames = static_cast<int>(realSeconds / frameSeconds + 0.5);
    runFrames(frames, frameSeconds);
}

void Engine::invoke(Behaviour& owner, std::string_view method, float delay, float interval) {
    const MethodInfo* m = owner.classInfo().method(method);
    if (!m) {
        Log::warning(owner.classInfo().name + " has no method '" + std::string(method) +
                     "' to call by name");
        return;
    }
    scheduler_.addCall(owner.serial(), *m, time_ + std::max(0.0f, delay), interval);
}

void Engine::cancelInvoke(Behaviour& owner) {
    scheduler_.cancelCalls(owner.serial());
}

void Engine::startSequence(Behaviour& owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    // Like a call on an inactive object: it does not start.
    if (!owner.gameObject().alive()) {
        h.destroy();
        return;
    }
    scheduler_.addSequence(owner.serial(), h, time_);
}

void Engine::checkAll(Diagnostics& diagnostics) {
    // A template is checked where it is used. One that is spawned resolves its references
    // inside itself, so it is built on its own; one that is only laid into scenes (a level's
    // canvas) names the scene's objects and was checked, merged, in each of those scenes.
    std::vector<const Template*> spawned;
    for (int i = 0; i < content_.sceneCount(); ++i) {
        Scene scratch(*this, i, content_.scene(i)->name);
        Builder::buildScene(scratch, *content_.scene(i), &diagnostics, &spawned);
        scratch.close();
    }
    Scene scratch(*this, -1, "templates");
    // A spawned template may name more to spawn: the list grows as it is walked.
    for (std::size_t i = 0; i < spawned.size(); ++i)
        Builder::buildTemplate(scratch, *spawned[i], &diagnostics, &spawned);
    scratch.close();
}

std::uint64_t Engine::stateHash() const {
    // FNV-1a over the observable state.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    auto mixString = [&](const std::string& s) { mix(s.data(), s.size()); };
    const int index = sceneIndex();
    mix(&index, sizeof index);
    mix(&time_, sizeof time_);
    if (scene_) {
        for (auto& o : scene_->objects()) {
            if (o->isDestroyed()) continue;
            mixString(o->name());
            mixString(o->tag());
            const Vec3 p = o->position();
            mix(&p, sizeof p);
            const bool active = o->activeInHierarchy();
            mix(&active, sizeof active);
        }
    }
    for (auto& [key, value] : saved_->values()) {
        mixString(key);
        mix(&value, sizeof value);
    }
    return h;
}

} // namespace hp
