#pragma once

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Refs.h"

#include "platform/JsonNumbers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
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

template <class T> struct FieldCodec;

template <> struct FieldCodec<bool> {
    static std::string typeName() { return "bool"; }
    static void read(const Json& v, FieldContext& ctx, bool& out) {
        if (v.is_boolean())
            out = v.get<bool>();
        else
            ctx.error("expected true or false");
    }
};

template <> struct FieldCodec<int> {
    static std::string typeName() { return "int"; }
    static void read(const Json& v, FieldContext& ctx, int& out) {
        if (isInt(v))
            out = v.get<int>();
        else
            ctx.error("expected a whole number");
    }
};

template <> struct FieldCodec<float> {
    static std::string typeName() { return "float"; }
    static void read(const Json& v, FieldContext& ctx, float& out) {
        if (isFloat(v))
            out = asFloat(v);
        else
            ctx.error("expected a number");
    }
};

template <> struct FieldCodec<std::string> {
    static std::string typeName() { return "string"; }
    static void read(const Json& v, FieldContext& ctx, std::string& out) {
        if (v.is_string())
            out = v.get<std::string>();
        else
            ctx.error("expected a string");
    }
};

bool readVec2(const Json& v, Vec2& out);
bool readVec3(const Json& v, Vec3& out);
bool readColor(const Json& v, Color& out);

template <> struct FieldCodec<Vec2> {
    static std::string typeName() { return "vector [x, y]"; }
    static void read(const Json& v, FieldContext& ctx, Vec2& out) {
        if (!readVec2(v, out)) ctx.error("expected [x, y]");
    }
};

template <> struct FieldCodec<Vec3> {
    static std::string typeName() { return "vector [x, y, z]"; }
    static void read(const Json& v, FieldContext& ctx, Vec3& out) {
        if (!readVec3(v, out)) ctx.error("expected [x, y] or [x, y, z]");
    }
};

template <> struct FieldCodec<Color> {
    static std::string typeName() { return "colour"; }
    static void read(const Json& v, FieldContext& ctx, Color& out) {
        if (!readColor(v, out))
            ctx.error("expected [r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\"");
    }
};

template <> struct FieldCodec<ObjectRef> {
    static std::string typeName() { return "object"; }
    static void read(const Json& v, FieldContext& ctx, ObjectRef& out) {
        if (v.is_null())
            out = {};
        else if (v.is_string())
            out = ctx.resolveObject(v.get<std::string>());
        else
            ctx.error("expected an object path or name");
    }
};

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
        if (obj && !componentOf<C>(*obj.get()))
            ctx.error("object '" + obj->path() + "' has no " + componentName<C>());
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

template <> struct FieldCodec<TemplateRef> {
    static std::string typeName() { return "template"; }
    static void read(const Json& v, FieldContext& ctx, TemplateRef& out) {
        if (v.is_null())
            out = {};
        else if (v.is_string())
            out.target = ctx.resolveTemplate(v.get<std::string>());
        else
            ctx.error("expected a template name");
    }
};

template <> struct FieldCodec<SoundRef> {
    static std::string typeName() { return "sound"; }
    static void read(const Json& v, FieldContext& ctx, SoundRef& out) {
        if (v.is_null())
            out = {};
        else if (!v.is_string())
            ctx.error("expected a sound name");
        else if (!ctx.soundExists(v.get<std::string>()))
            ctx.error("no sound named '" + v.get<std::string>() + "' in content/sounds");
        else
            out.name = v.get<std::string>();
    }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static std::string typeName() { return "list of " + FieldCodec<T>::typeName(); }
    static void read(const Json& v, FieldContext& ctx, std::vector<T>& out) {
        if (!v.is_array()) {
            ctx.error("expected a list of " + FieldCodec<T>::typeName());
            return;
        }
        out.clear();
        for (auto& item : v) {
            T element{};
            FieldCodec<T>::read(item, ctx, element);
            out.push_back(std::move(element));
        }
    }
};

} // namespace hp
