#pragma once

#include "platform/base/Math.h"
#include "platform/base/Refs.h"
#include "platform/objects/Sequence.h"

#include <cstdint>
#include <string_view>

namespace hp {

class Engine;
class GameObject;
class SavedInts;
class Random;
class Services;
struct ClassInfo;
struct Settings;

// Base of every game behaviour. Hooks follow the engine's frame order (Engine.h).
// A disabled behaviour gets no update or fixedUpdate; contact hooks still reach it.
class Behaviour {
  public:
    virtual ~Behaviour() = default;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    virtual void onCollisionStay(GameObject& /*other*/) {}
    virtual void onCollisionExit(GameObject& /*other*/) {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    // Its start has run: what it set up there holds.
    bool started() const { return started_; }

    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const { return *engine_; }
    const ClassInfo& classInfo() const { return *info_; }
    std::uint64_t serial() const { return serial_; }

  protected:
    // Time, in seconds of scaled game time.
    float deltaTime() const;
    float fixedDeltaTime() const;
    float timeScale() const;
    void setTimeScale(float scale);

    // Calls by method name (the class's registered methods), counted in scaled time.
    void invoke(std::string_view method, float delay);
    void invokeRepeating(std::string_view method, float firstDelay, float interval);
    void cancelInvoke();
    void startSequence(Sequence sequence);

    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    GameObject* spawn(const TemplateRef& tmpl, Vec3 position, float rotationDegrees = 0) const;
    GameObject* spawn(const TemplateRef& tmpl, Vec2 position, float rotationDegrees = 0) const;
    void destroy(GameObject& object, float delay = 0) const;
    void loadScene(int index) const;

    SavedInts& saved() const;
    Random& random() const;
    Services& services() const;
    const Settings& settings() const;

  private:
    friend class Scene;
    friend class Engine;
    friend class GameObject;
    friend class RunList;
    // Kept true exactly while update and fixedUpdate may reach it: started, enabled, and
    // its object active in the hierarchy and not removed.
    void refreshRuns();
    GameObject* owner_ = nullptr;
    Engine* engine_ = nullptr;
    const ClassInfo* info_ = nullptr;
    std::uint64_t serial_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false; // onEnable sent and not yet matched by onDisable
    bool runs_ = false;
    bool unregistered_ = false; // its object is being removed: the passes drop it
    // Scene order, then order within its object: the passes' order.
    std::uint64_t runOrder_ = 0;
};

} // namespace hp
