/*
 * Turns JSON values into typed fields of behaviours, picking the reader by the field's C++ type at
 * compile time. Plain values and object, template and sound references have readers declared here
 * and defined elsewhere, while component references, behaviour references and lists are templates
 * built on those. A reader reports through the FieldContext and returns nothing, so a bad value
 * does not stop the fields after it from being read. The typed references keep an object reference
 * and look the component or behaviour up when asked.
 */
#pragma once

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Refs.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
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

// The primary template has no body, so a field of a type without a codec fails to compile instead
// of being skipped. The macro leaves out the last semicolon, so each use supplies it.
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
// A full specialisation is not inline by itself; without the keyword, every source file including
// this header would define it and the link would fail on duplicates.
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

// The words used in type names and error messages. A component type needs a specialisation both
// here and of componentOf before ComponentRef can be read for it.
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

// Looks the component up on every call instead of keeping a pointer to it. Null means either that
// the reference has no object or that the object lacks the component, so callers must test it.
template <class C> C* ComponentRef<C>::get() const {
    GameObject* o = object_.get();
    return o ? componentOf<C>(*o) : nullptr;
}

template <class B> B* BehaviourRef<B>::get() const {
    GameObject* o = object_.get();
    return o ? o->getBehaviour<B>() : nullptr;
}

template <class C> struct FieldCodec<ComponentRef<C>> {
    static std::string typeName() { return std::string("object with ") + componentName<C>(); }
    static void read(const Json& v, FieldContext& ctx, ComponentRef<C>& out) {
        ObjectRef obj;
        FieldCodec<ObjectRef>::read(v, ctx, obj);
        // An empty reference is skipped here because there is no object to ask. Only an object
        // that was found but lacks the component gets this second kind of error.
        if (obj && !componentOf<C>(*obj.get()))
            ctx.error("object '" + obj->path() + "' has no " + componentName<C>());
        // Assigned even after the error: the reference then holds the object, and its get() gives
        // null.
        out = ComponentRef<C>(obj);
    }
};

template <class B> struct FieldCodec<BehaviourRef<B>> {
    static std::string typeName() { return "object with behaviour"; }
    static void read(const Json& v, FieldContext& ctx, BehaviourRef<B>& out) {
        ObjectRef obj;
        FieldCodec<ObjectRef>::read(v, ctx, obj);
        if (obj && !obj->getBehaviour<B>())
            ctx.error("object '" + obj->path() + "' lacks the behaviour this field needs");
        out = BehaviourRef<B>(obj);
    }
};

// Works for any element type that has a codec, itself a list if need be; a list of sprite
// references calls itself "list of object with sprite".
template <class T> struct FieldCodec<std::vector<T>> {
    static std::string typeName() { return "list of " + FieldCodec<T>::typeName(); }
    static void read(const Json& v, FieldContext& ctx, std::vector<T>& out) {
        // The data replaces the field's default items instead of adding to them.
        out.clear();
        readList(v, ctx, "expected a list of " + FieldCodec<T>::typeName(), [&](const Json& item) {
            T element{};
            FieldCodec<T>::read(item, ctx, element);
            // An element is kept even when its reader reported an error, so positions in the
            // vector still match those in the JSON list.
            out.push_back(std::move(element));
        });
    }
};

} // namespace hp
