#pragma once

#include "platform/objects/Behaviour.h"
#include "platform/objects/Fields.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace hp {

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Behaviour&, const Json&, FieldContext&)> load;
    // Set when the field holds object references: a spawned copy points them at itself.
    std::function<void(Behaviour&, const RefRemap&)> remap;
};

struct MethodInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(Behaviour&, int)> call;
    bool takesScene = false; // its argument is a scene index, checked against game.json
};

// Everything the engine knows of one behaviour class: how to make it, its designer
// fields, its methods callable by name, and how to reset its class-wide state.
struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> create;
    // A copy of one, fields and all, for spawning from a template's prototype; null for a
    // class that cannot be copied, whose templates are then built afresh at each spawn.
    std::function<std::unique_ptr<Behaviour>(const Behaviour&)> copy;
    // The same into one kept from an earlier spawn of the class (`to = from`), so a spawn
    // makes nothing; null when the class cannot be assigned, whose copies are made afresh.
    std::function<void(Behaviour& to, const Behaviour& from)> assign;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<std::function<void()>> resetClassState;
    // Extra load-time checks over the filled fields (a director's schedule needs its points).
    std::function<void(const Behaviour&, FieldContext&)> validate;
    // It overrides onTriggerEnter: the trigger pass tests only pairs that someone hears.
    bool hearsTriggers = true;
    // It overrides update / fixedUpdate: only such behaviours join that hook's pass.
    bool updates = true;
    bool fixedUpdates = true;

    const MethodInfo* method(std::string_view n) const {
        for (auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

struct FieldRange {
    double lo, hi;
};

// A bound as a designer writes it: 0.5, 100, -50.
inline std::string shortNumber(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Filled by each class's static describe(ClassBuilder<T>&), which sits next to its members.
template <class T> class ClassBuilder {
  public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // A number a designer sets, held to the range that makes sense for it.
    template <class M>
    requires std::is_arithmetic_v<M> ClassBuilder& field(std::string name, M T::*member,
                                                         FieldRange range) {
        info_.fields.push_back(
            {std::move(name),
             FieldCodec<M>::typeName(),
             [member, range](Behaviour& b, const Json& value, FieldContext& ctx) {
                 M read = static_cast<T&>(b).*member;
                 FieldCodec<M>::read(value, ctx, read);
                 if (read < range.lo || read > range.hi)
                     ctx.error("must lie between " + shortNumber(range.lo) + " and " +
                               shortNumber(range.hi));
                 else
                     static_cast<T&>(b).*member = read;
             },
             {}});
        return *this;
    }
    template <class M> ClassBuilder& field(std::string name, M T::*member) {
        return field(std::move(name), [member](T& t) -> M& { return t.*member; });
    }
    ClassBuilder& method(std::string name, void (T::*fn)()) {
        info_.methods.push_back(
            {std::move(name), false, [fn](Behaviour& b, int) { (static_cast<T&>(b).*fn)(); }});
        return *this;
    }
    ClassBuilder& method(std::string name, void (T::*fn)(int)) {
        info_.methods.push_back({std::move(name), true,
                                 [fn](Behaviour& b, int arg) { (static_cast<T&>(b).*fn)(arg); }});
        return *this;
    }
    // A field reached through an accessor, `[](T& t) -> M& { ... }`: one entry of an array.
    template <class Access>
    requires(!std::is_member_pointer_v<Access> &&
             std::is_invocable_v<Access, T&>) ClassBuilder& field(std::string name, Access access) {
        using M = std::remove_reference_t<std::invoke_result_t<Access, T&>>;
        info_.fields.push_back({std::move(name),
                                FieldCodec<M>::typeName(),
                                [access](Behaviour& b, const Json& value, FieldContext& ctx) {
                                    FieldCodec<M>::read(value, ctx, access(static_cast<T&>(b)));
                                },
                                {}});
        if constexpr (FieldRefs<M>::kAny)
            info_.fields.back().remap = [access](Behaviour& b, const RefRemap& to) {
                FieldRefs<M>::remap(access(static_cast<T&>(b)), to);
            };
        return *this;
    }
    // A method callable by name that is a closure, `[row](T& t) { ... }`, with or without
    // the int argument: one row of a table.
    template <class Fn>
    requires(!std::is_member_pointer_v<Fn> &&
             (std::is_invocable_v<Fn, T&> ||
              std::is_invocable_v<Fn, T&, int>)) ClassBuilder& method(std::string name, Fn fn) {
        if constexpr (std::is_invocable_v<Fn, T&, int>)
            info_.methods.push_back({std::move(name), true,
                                     [fn](Behaviour& b, int arg) { fn(static_cast<T&>(b), arg); }});
        else
            info_.methods.push_back(
                {std::move(name), false, [fn](Behaviour& b, int) { fn(static_cast<T&>(b)); }});
        return *this;
    }
    // A method whose argument opens a scene: `--check` holds the index to the scene list.
    ClassBuilder& sceneMethod(std::string name, void (T::*fn)(int)) {
        method(std::move(name), fn);
        info_.methods.back().takesScene = true;
        return *this;
    }
    // What "application start" means for the class's static fields.
    ClassBuilder& classState(std::function<void()> reset) {
        info_.resetClassState.push_back(std::move(reset));
        return *this;
    }
    ClassBuilder& validate(std::function<void(const T&, FieldContext&)> check) {
        info_.validate = [check = std::move(check)](const Behaviour& b, FieldContext& ctx) {
            check(static_cast<const T&>(b), ctx);
        };
        return *this;
    }

  private:
    ClassInfo& info_;
};

// Whether T overrides onTriggerEnter. An override the registry cannot name (protected or
// private) is an override too; one it can name has T's own member type.
template <class T> constexpr bool overridesTriggerEnter() {
    if constexpr (requires { &T::onTriggerEnter; })
        return !std::is_same_v<decltype(&T::onTriggerEnter), decltype(&Behaviour::onTriggerEnter)>;
    else
        return true;
}

// The same for the per-frame hooks, so a pass never calls an empty base hook.
template <class T> constexpr bool overridesUpdate() {
    if constexpr (requires { &T::update; })
        return !std::is_same_v<decltype(&T::update), decltype(&Behaviour::update)>;
    else
        return true;
}
template <class T> constexpr bool overridesFixedUpdate() {
    if constexpr (requires { &T::fixedUpdate; })
        return !std::is_same_v<decltype(&T::fixedUpdate), decltype(&Behaviour::fixedUpdate)>;
    else
        return true;
}

// One explicit list of classes per subsystem fills it; no self-registration.
class Registry {
  public:
    template <class T> void add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        info->create = []() -> std::unique_ptr<Behaviour> { return std::make_unique<T>(); };
        if constexpr (std::is_copy_constructible_v<T>)
            info->copy = [](const Behaviour& b) -> std::unique_ptr<Behaviour> {
                return std::make_unique<T>(static_cast<const T&>(b));
            };
        if constexpr (std::is_copy_assignable_v<T>)
            info->assign = [](Behaviour& to, const Behaviour& from) {
                static_cast<T&>(to) = static_cast<const T&>(from);
            };
        info->hearsTriggers = overridesTriggerEnter<T>();
        info->updates = overridesUpdate<T>();
        info->fixedUpdates = overridesFixedUpdate<T>();
        ClassBuilder<T> builder(*info);
        T::describe(builder);
        classes_.push_back(std::move(info));
    }

    const ClassInfo* find(std::string_view name) const {
        for (auto& c : classes_)
            if (c->name == name) return c.get();
        return nullptr;
    }
    const std::vector<std::unique_ptr<ClassInfo>>& classes() const { return classes_; }

    // A list the content lays copies out over (a "repeat"): one entry per copy, each the
    // values that copy is filled in with, by name: a text for what is shown, a number for
    // what is counted (a call's argument). The game says what a list holds, from the length
    // of game.json's scene list, so the engine needs no word of it.
    using SeriesValue = std::variant<int, std::string>;
    using SeriesEntry = std::vector<std::pair<std::string, SeriesValue>>;
    using Series = std::function<std::vector<SeriesEntry>(int sceneCount)>;
    void addSeries(std::string name, Series series) {
        series_.emplace_back(std::move(name), std::move(series));
    }
    const Series* findSeries(std::string_view name) const {
        for (auto& [n, s] : series_)
            if (n == name) return &s;
        return nullptr;
    }
    std::vector<std::string> seriesNames() const {
        std::vector<std::string> names;
        for (auto& entry : series_)
            names.push_back(entry.first);
        return names;
    }

    // Back to application start: every class-wide field to its initial value.
    void resetClassState() const {
        for (auto& c : classes_)
            for (auto& reset : c->resetClassState)
                reset();
    }

  private:
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::vector<std::pair<std::string, Series>> series_;
};

} // namespace hp
