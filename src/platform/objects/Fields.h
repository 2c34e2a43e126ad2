#pragma once

#include "platform/base/Math.h"
#include "platform/base/Refs.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hp {

using Json = nlohmann::json;

// What reading a designer field needs from the loader. Errors are reported with the
// file, object path, behaviour and field already attached.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    virtual ObjectRef resolveObject(std::string_view path) = 0; // reports when missing
    virtual const Template* resolveTemplate(std::string_view name) = 0;
    virtual bool soundExists(std::string_view name) = 0;
    virtual void error(std::string_view message) = 0;
};

// The one reader of each kind of designer value: the loader's own keys use them too. The
// readers live in Fields.cpp, so a behaviour's header needs no JSON parser.
template <class T> struct FieldCodec;

#define HP_FIELD_CODEC(T)                                                                          \
    template <> struct FieldCodec<T> {                                                             \
        static std::string typeName();                                                             \
        static void read(const Json& v, FieldContext& ctx, T& out);                                \
    }
HP_FIELD_CODEC(bool);
HP_FIELD_CODEC(int);
HP_FIELD_CODEC(float);
HP_FIELD_CODEC(std::string);
HP_FIELD_CODEC(Vec2);
HP_FIELD_CODEC(Vec3);
HP_FIELD_CODEC(Color);
HP_FIELD_CODEC(ObjectRef);
HP_FIELD_CODEC(TemplateRef);
HP_FIELD_CODEC(SoundRef);
#undef HP_FIELD_CODEC

bool readVec2(const Json& v, Vec2& out);
bool readVec3(const Json& v, Vec3& out);
bool readColor(const Json& v, Color& out);

// Calls `each` for every item of a list; reports `what` when the value is no list.
void readList(const Json& v, FieldContext& ctx, const std::string& what,
              const std::function<void(const Json&)>& each);

// Which component a ComponentRef<C> needs on its object.
template <class C> C* componentOf(GameObject& o);
template <> inline Sprite* componentOf<Sprite>(GameObject& o) {
    return o.sprite();
}
template <> inline Animator* componentOf<Animator>(GameObject& o) {
    return o.animator();
}
template <> inline RigidBody* componentOf<RigidBody>(GameObject& o) {
    return o.body();
}
template <> inline AudioSource* componentOf<AudioSource>(GameObject& o) {
    return o.audio();
}
template <> inline Camera* componentOf<Camera>(GameObject& o) {
    return o.camera();
}
template <> inline UiElement* componentOf<UiElement>(GameObject& o) {
    return o.ui();
}
template <> inline BoxCollider* componentOf<BoxCollider>(GameObject& o) {
    return o.collider();
}

template <class C> const char* componentName();
template <> inline const char* componentName<Sprite>() {
    return "sprite";
}
template <> inline const char* componentName<Animator>() {
    return "animator";
}
template <> inline const char* componentName<RigidBody>() {
    return "body";
}
template <> inline const char* componentName<AudioSource>() {
    return "audio";
}
template <> inline const char* componentName<Camera>() {
    return "camera";
}
template <> inline const char* componentName<UiElement>() {
    return "ui";
}
template <> inline const char* componentName<BoxCollider>() {
    return "collider";
}

// What a copy of a template's prototype does with a reference: one into the prototype
// becomes one into the copy; any other stays as it is.
class RefRemap {
  public:
    virtual ~RefRemap() = default;
    virtual ObjectRef operator()(const ObjectRef& ref) const = 0;
};

// The references a field's value holds, for a copy to point at its own tree.
template <class M> struct FieldRefs { static constexpr bool kAny = false; };
template <> struct FieldRefs<ObjectRef> {
    static constexpr bool kAny = true;
    static void remap(ObjectRef& ref, const RefRemap& to) { ref = to(ref); }
};
template <class T> struct FieldRefs<PartRef<T>> {
    static constexpr bool kAny = true;
    static void remap(PartRef<T>& ref, const RefRemap& to) { ref = PartRef<T>(to(ref.object())); }
};
template <class T> struct FieldRefs<std::vector<T>> {
    static constexpr bool kAny = FieldRefs<T>::kAny;
    static void remap(std::vector<T>& list, const RefRemap& to) {
        for (T& item : list)
            FieldRefs<T>::remap(item, to);
    }
};

template <class T> constexpr bool kIsBehaviour = std::is_base_of_v<Behaviour, T>;

template <class T> T* PartRef<T>::get() const {
    GameObject* o = object_.get();
    if (!o) return nullptr;
    if constexpr (kIsBehaviour<T>)
        return o->getBehaviour<T>();
    else
        return componentOf<T>(*o);
}

template <class T> struct FieldCodec<PartRef<T>> {
    static std::string typeName() {
        if constexpr (kIsBehaviour<T>)
            return "object with behaviour";
        else
            return std::string("object with ") + componentName<T>();
    }
    static void read(const Json& v, FieldContext& ctx, PartRef<T>& out) {
        ObjectRef obj;
        FieldCodec<ObjectRef>::read(v, ctx, obj);
        out = PartRef<T>(obj);
        if (!obj || out) return;
        if constexpr (kIsBehaviour<T>)
            ctx.error("object '" + obj->path() + "' lacks the behaviour this field needs");
        else
            ctx.error("object '" + obj->path() + "' has no " + componentName<T>());
    }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static std::string typeName() { return "list of " + FieldCodec<T>::typeName(); }
    static void read(const Json& v, FieldContext& ctx, std::vector<T>& out) {
        out.clear();
        readList(v, ctx, "expected a list of " + FieldCodec<T>::typeName(), [&](const Json& item) {
            T element{};
            FieldCodec<T>::read(item, ctx, element);
            out.push_back(std::move(element));
        });
    }
};

} // namespace hp
