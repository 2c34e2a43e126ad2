#pragma once

#include "platform/base/Refs.h"
#include "platform/base/SlotPool.h"
#include "platform/objects/GameObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hp {

class Engine;
class Physics;
struct Prototype;
struct Template;

// The one open scene: its objects in scene order, their lifecycle, and its physics world.
class Scene {
  public:
    Scene(Engine& engine, int index, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    int index() const { return index_; }
    const std::string& name() const { return name_; }
    std::uint32_t serial() const { return serial_; }
    static Scene* bySerial(std::uint32_t serial);

    // A bare object; the loader fills it. Its behaviours wake with wake().
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    GameObject* get(ObjectId id) const;

    // First active object in scene order, or null.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // "Canvas/PausePanel" from a root object, or a name; inactive objects count here.
    GameObject* findPath(std::string_view path) const;

    GameObject* spawn(const Template& tmpl, Vec3 position, float rotationDegrees = 0);
    // Removal is deferred to the end of the frame (or after a delay of scaled time); the
    // object is skipped from the moment it is due.
    void destroy(GameObject& object, float delay = 0);

    // Scene order, including objects removed this frame (check isDestroyed).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t liveCount() const;
    Physics& physics() const { return *physics_; }
    GameObject* mainCamera() const;

    // Engine internals.
    // An object outside the scene's list, for a template's prototype: references reach it
    // only until its slot is released.
    std::unique_ptr<GameObject> createDetached(std::string name, GameObject* parent);
    void releaseDetached(GameObject& object);
    // A list of removed copies of one prototype object, kept for its next copies; `room`
    // of them made ready now, so that a spawn in play takes one rather than allocating.
    std::uint32_t addSpareList(const GameObject& prototype, std::size_t room);
    // A copy's object: a kept one from the list, or a new one that returns to it.
    GameObject& createCopy(std::uint32_t spareList, const std::string& name, GameObject* parent);
    // The template's prototype, built when first asked for here (as the scene is built,
    // for the templates its fields name, or at a first spawn); null when it cannot be
    // copied, or while it is being built.
    const Prototype* prototype(const Template& tmpl);
    void wake(GameObject& root);
    void activationChanged(GameObject& object);
    void behaviourEnabledChanged(Behaviour& behaviour);
    void removeDue(double now);
    void flushRemovals();
    void close();

  private:
    struct DelayedRemoval {
        ObjectRef object;
        double due;
    };
    void markDestroyed(GameObject& object);
    // Tells the engine how many copies of each template this scene held.
    void rememberCopies();
    void enableSubtree(GameObject& object);
    void disableSubtree(GameObject& object);
    void sendEnable(Behaviour& b);
    void sendDisable(Behaviour& b);

    Engine& engine_;
    int index_;
    std::string name_;
    std::uint32_t serial_;
    SlotPool<GameObject*> slots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<DelayedRemoval> delayed_;
    std::vector<DelayedRemoval> dueScratch_; // removeDue's own, kept for its room
    bool removalsPending_ = false;
    bool closing_ = false;
    std::vector<std::pair<const Template*, std::unique_ptr<Prototype>>> prototypes_;
    // Removed copies of prototype objects, by spare list, their components and behaviours
    // kept: a spawn assigns into them.
    std::vector<std::vector<std::unique_ptr<GameObject>>> spares_;
    // By spare list: copies in the scene now, and the most there have been.
    std::vector<std::uint32_t> live_, mostLive_;
    std::unique_ptr<Physics> physics_;
};

} // namespace hp
