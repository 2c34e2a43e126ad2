#pragma once

// Reading the values of the content's own objects (sprite, body, ui ...) by key: the
// loader's half of the designer-field readers, shared by the object schema and the
// settings. Included by the loader's sources only.

#include "platform/content/Diagnostics.h"
#include "platform/objects/Fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hp {

// The largest values a scene can mean; beyond them a number is a mistake, or hostile.
inline constexpr float kMaxWorldSize = 1000;  // world units: a sprite or collider side
inline constexpr float kMaxReference = 10000; // reference pixels: an interface rectangle
inline constexpr int kMaxOrder = 10000;       // drawing order

// Reads one JSON object's keys by name and reports every key nobody asked for, so a
// misspelt key is an error rather than a silent default.
class Keys {
  public:
    Keys(const Json& j, Diagnostics& d, std::string file, std::string where)
        : j_(j), d_(d), file_(std::move(file)), where_(std::move(where)) {}

    const Json* get(const std::string& key) {
        used_.push_back(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    void error(const std::string& key, const std::string& message) {
        d_.error(file_, where_ + (key.empty() ? "" : ": " + key), message);
    }

    // A value of the key, read as a designer field of its type is read: the same rules
    // and the same messages.
    template <class T> void value(const std::string& key, T& out) {
        if (const Json* v = get(key)) {
            KeyContext ctx(*this, key);
            FieldCodec<T>::read(*v, ctx, out);
        }
    }
    void boolean(const std::string& key, bool& out) { value(key, out); }
    void number(const std::string& key, float& out) { value(key, out); }
    void integer(const std::string& key, int& out) { value(key, out); }
    void string(const std::string& key, std::string& out) { value(key, out); }
    // The same, held to the range a designer could mean; a value outside it is refused.
    void number(const std::string& key, float& out, float lo, float hi) {
        const float before = out;
        number(key, out);
        if (out != before && (out < lo || out > hi)) outOfRange(key, lo, hi), out = before;
    }
    void integer(const std::string& key, int& out, int lo, int hi) {
        const int before = out;
        integer(key, out);
        if (out != before && (out < lo || out > hi)) outOfRange(key, lo, hi), out = before;
    }
    void vec2(const std::string& key, Vec2& out, float lo, float hi) {
        const Vec2 before = out;
        vec2(key, out);
        if (out.x < lo || out.x > hi || out.y < lo || out.y > hi)
            outOfRange(key, lo, hi), out = before;
    }
    void outOfRange(const std::string& key, float lo, float hi) {
        std::ostringstream range;
        range << "must lie between " << lo << " and " << hi;
        error(key, range.str());
    }
    void vec2(const std::string& key, Vec2& out) { value(key, out); }
    void vec3(const std::string& key, Vec3& out) { value(key, out); }
    void color(const std::string& key, Color& out) { value(key, out); }
    // A name from a fixed table: "dynamic" -> BodyType::Dynamic.
    template <class E, std::size_t N>
    void choice(const std::string& key, const std::pair<const char*, E> (&table)[N], E& out) {
        const Json* v = get(key);
        if (!v) return;
        std::string names;
        for (std::size_t i = 0; i < N; ++i) {
            if (v->is_string() && v->get<std::string>() == table[i].first) {
                out = table[i].second;
                return;
            }
            names += (i == 0       ? "\""
                      : i + 1 == N ? " or \""
                                   : ", \"") +
                     std::string(table[i].first) + "\"";
        }
        error(key, "expected " + names + ", not " +
                       (v->is_string() ? "'" + v->get<std::string>() + "'" : v->dump()));
    }
    void finish(const std::vector<std::string>& alsoAllowed = {}) {
        for (auto& [key, value] : j_.items()) {
            (void)value;
            if (std::find(used_.begin(), used_.end(), key) == used_.end() &&
                std::find(alsoAllowed.begin(), alsoAllowed.end(), key) == alsoAllowed.end())
                error("", "unknown key '" + key + "'");
        }
    }

  private:
    // Field readers report through the key they read.
    class KeyContext final : public FieldContext {
      public:
        KeyContext(Keys& keys, const std::string& key) : keys_(keys), key_(key) {}
        ObjectRef resolveObject(std::string_view) override { return {}; }
        const Template* resolveTemplate(std::string_view) override { return nullptr; }
        bool soundExists(std::string_view) override { return false; }
        void error(std::string_view message) override { keys_.error(key_, std::string(message)); }

      private:
        Keys& keys_;
        const std::string& key_;
    };

    const Json& j_;
    Diagnostics& d_;
    std::string file_, where_;
    std::vector<std::string> used_;
};

} // namespace hp
