/*
 * Turns JSON values written by designers into typed fields, checking the shape first and reporting
 * a mismatch through the FieldContext. A value of the wrong JSON type leaves the output as it was,
 * so a default set beforehand survives. The vector and colour readers report nothing and only
 * return false, which lets each codec add its own message. References also accept null, which
 * clears them.
 */
#include "platform/objects/Fields.h"

#include "platform/base/JsonNumbers.h"

#include <nlohmann/json.hpp>

namespace hp {

std::string FieldCodec<bool>::typeName() {
    return "bool";
}
void FieldCodec<bool>::read(const Json& v, FieldContext& ctx, bool& out) {
    if (v.is_boolean())
        out = v.get<bool>();
    else
        ctx.error("expected true or false");
}

std::string FieldCodec<int>::typeName() {
    return "int";
}
void FieldCodec<int>::read(const Json& v, FieldContext& ctx, int& out) {
    // Asked first because get<int> alone would turn 2.5 into 2 without an error.
    if (isInt(v))
        out = v.get<int>();
    else
        ctx.error("expected a whole number");
}

std::string FieldCodec<float>::typeName() {
    return "float";
}
void FieldCodec<float>::read(const Json& v, FieldContext& ctx, float& out) {
    if (isFloat(v))
        out = asFloat(v);
    else
        ctx.error("expected a number");
}

std::string FieldCodec<std::string>::typeName() {
    return "string";
}
void FieldCodec<std::string>::read(const Json& v, FieldContext& ctx, std::string& out) {
    if (v.is_string())
        out = v.get<std::string>();
    else
        ctx.error("expected a string");
}

bool readVec2(const Json& v, Vec2& out) {
    // Everything is checked before out is written, so a false return leaves it alone.
    if (!v.is_array() || v.size() != 2 || !isFloat(v[0]) || !isFloat(v[1])) return false;
    out = {asFloat(v[0]), asFloat(v[1])};
    return true;
}

bool readVec3(const Json& v, Vec3& out) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (auto& e : v)
        if (!isFloat(e)) return false;
    // A missing depth reads as 0: [4, 5] gives (4, 5, 0).
    out = {asFloat(v[0]), asFloat(v[1]), v.size() == 3 ? asFloat(v[2]) : 0.0f};
    return true;
}

bool readColor(const Json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Seven characters are # and three colour pairs; nine add a pair for alpha.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Must come before the conversion: std::stoi throws on "zz" and would read "1g" as 1.
        if (s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return false;
        auto byte = [&](std::size_t at) {
            // Two hex digits become 0 to 1: in "#ff8000", "ff" gives 255 / 255 = 1, "80" gives 128
            // / 255, about 0.502, and "00" gives 0.
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    // Values out of range are refused, not clamped, so [255, 0, 0] is an error.
    for (auto& e : v)
        if (!isFloat(e) || asFloat(e) < 0 || asFloat(e) > 1) return false;
    out = {asFloat(v[0]), asFloat(v[1]), asFloat(v[2]), v.size() == 4 ? asFloat(v[3]) : 1.0f};
    return true;
}

std::string FieldCodec<Vec2>::typeName() {
    return "vector [x, y]";
}
void FieldCodec<Vec2>::read(const Json& v, FieldContext& ctx, Vec2& out) {
    if (!readVec2(v, out)) ctx.error("expected [x, y]");
}

std::string FieldCodec<Vec3>::typeName() {
    return "vector [x, y, z]";
}
void FieldCodec<Vec3>::read(const Json& v, FieldContext& ctx, Vec3& out) {
    if (!readVec3(v, out)) ctx.error("expected [x, y] or [x, y, z]");
}

std::string FieldCodec<Color>::typeName() {
    return "colour";
}
void FieldCodec<Color>::read(const Json& v, FieldContext& ctx, Color& out) {
    if (!readColor(v, out))
        ctx.error("expected [r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\"");
}

std::string FieldCodec<ObjectRef>::typeName() {
    return "object";
}
void FieldCodec<ObjectRef>::read(const Json& v, FieldContext& ctx, ObjectRef& out) {
    // Null is a valid choice of no object. For a string, the result of resolveObject is stored
    // even when the lookup fails, and the report of a missing object is left to that call.
    if (v.is_null())
        out = {};
    else if (v.is_string())
        out = ctx.resolveObject(v.get<std::string>());
    else
        ctx.error("expected an object path or name");
}

std::string FieldCodec<TemplateRef>::typeName() {
    return "template";
}
void FieldCodec<TemplateRef>::read(const Json& v, FieldContext& ctx, TemplateRef& out) {
    // Null gives an empty reference, which Behaviour::spawn answers by spawning nothing.
    if (v.is_null())
        out = {};
    else if (v.is_string())
        out.target = ctx.resolveTemplate(v.get<std::string>());
    else
        ctx.error("expected a template name");
}

std::string FieldCodec<SoundRef>::typeName() {
    return "sound";
}
void FieldCodec<SoundRef>::read(const Json& v, FieldContext& ctx, SoundRef& out) {
    // A sound is kept by name, so its existence is checked here, at load. An unknown name is
    // reported and the former value stays.
    if (v.is_null())
        out = {};
    else if (!v.is_string())
        ctx.error("expected a sound name");
    else if (!ctx.soundExists(v.get<std::string>()))
        ctx.error("no sound named '" + v.get<std::string>() + "' in content/sounds");
    else
        out.name = v.get<std::string>();
}

void readList(const Json& v, FieldContext& ctx, const std::string& what,
              const std::function<void(const Json&)>& each) {
    if (!v.is_array()) {
        // Reported once for the whole value, and each is not called. An empty list is no error.
        ctx.error(what);
        return;
    }
    for (auto& item : v)
        each(item);
}

} // namespace hp
