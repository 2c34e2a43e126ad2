#pragma once

#include <cstdint>
#include <string>

namespace hp {

class GameObject;
class Scene;
struct Template;

// A generation-checked object id: it never matches a later object that reuses the slot.
struct ObjectId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// What a behaviour keeps of another object: reads as empty once the object is removed,
// or once its scene has closed.
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::uint32_t sceneSerial, ObjectId id) : scene_(sceneSerial), id_(id) {}
    explicit ObjectRef(const GameObject* object);

    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }
    ObjectId id() const { return id_; }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;

  private:
    std::uint32_t scene_ = 0;
    ObjectId id_;
};

// A component of another object (a text label, an image, a sprite ...).
template <class C> class ComponentRef {
  public:
    ComponentRef() = default;
    explicit ComponentRef(ObjectRef object) : object_(object) {}
    C* get() const;
    C* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectRef object() const { return object_; }

  private:
    ObjectRef object_;
};

// A behaviour of another object: the first behaviour of type B on it.
template <class B> class BehaviourRef {
  public:
    BehaviourRef() = default;
    explicit BehaviourRef(ObjectRef object) : object_(object) {}
    B* get() const;
    B* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectRef object() const { return object_; }

  private:
    ObjectRef object_;
};

// Templates live as long as the loaded content, which outlives every scene.
struct TemplateRef {
    const Template* target = nullptr;
    explicit operator bool() const { return target != nullptr; }
};

struct SoundRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

} // namespace hp
