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

// A part of another object: one of its components (a text label, an image, a sprite ...)
// or the first behaviour of type T on it. Reads as empty with its object.
template <class T> class PartRef {
  public:
    PartRef() = default;
    explicit PartRef(ObjectRef object) : object_(object) {}
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectRef object() const { return object_; }

  private:
    ObjectRef object_;
};
template <class C> using ComponentRef = PartRef<C>;
template <class B> using BehaviourRef = PartRef<B>;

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
