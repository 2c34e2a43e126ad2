/*
 * Turns a content folder into scene and template descriptions, collecting mistakes as diagnostics
 * instead of stopping at the first. Content::load lists art and sound names, reads game.json,
 * parses the templates and then the scenes, and finally checks scene numbers once the scene count
 * is known. Parser builds object trees from JSON, with a Keys reader for most JSON objects to fill
 * defaults and report unknown keys. Parser and load call each other through the template lookup:
 * an object naming a template may cause that file to be parsed in the middle of its own parse.
 */
#include "platform/Content.h"

#include "platform/Files.h"
#include "platform/JsonDepth.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace hp {

namespace fs = std::filesystem;

std::string Diagnostic::text() const {
    std::string s = file;
    // The separator appears only after a file name. With file "a.json", where "Door: body: mass"
    // and message "expected a number", the text is "a.json: Door: body: mass: expected a number".
    if (!where.empty()) s += (s.empty() ? "" : ": ") + where;
    return s + ": " + message;
}

void Diagnostics::print(std::ostream& out) const {
    for (auto& d : items_)
        out << d.text() << "\n";
}

// Searches the assembled text, so a fragment may match the file, the place or the message, or run
// across the ": " between them.
bool Diagnostics::contains(const std::string& fragment) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](auto& d) { return d.text().find(fragment) != std::string::npos; });
}

// Writes out only on success, so a caller's default survives a malformed value. The size test
// comes before v[0] and v[1] are touched.
bool readVec2(const Json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !isFloat(v[0]) || !isFloat(v[1])) return false;
    out = {asFloat(v[0]), asFloat(v[1])};
    return true;
}

bool readVec3(const Json& v, Vec3& out) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (auto& e : v)
        if (!isFloat(e)) return false;
    // Two numbers set z to 0; they do not keep the z that out held before. An instance giving [3,
    // 4] over a template at z 5 ends at z 0.
    out = {asFloat(v[0]), asFloat(v[1]), v.size() == 3 ? asFloat(v[2]) : 0.0f};
    return true;
}

// Accepts "#rrggbb", "#rrggbbaa", or a list of three or four numbers from 0 to 1. Alpha is 1 when
// left out, and out is untouched on failure.
bool readColor(const Json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Must precede the conversion: std::stoi throws when it finds no digits, and would accept
        // a sign or leading space within a pair.
        if (s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return false;
        // Maps a pair of hex digits from 00..ff to 0..1. In "#ff8000" the pairs start at 1, 3 and
        // 5, giving 255/255 = 1, 128/255 = about 0.502 and 0.
        auto byte = [&](std::size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
    for (auto& e : v)
        if (!isFloat(e) || asFloat(e) < 0 || asFloat(e) > 1) return false;
    out = {asFloat(v[0]), asFloat(v[1]), asFloat(v[2]), v.size() == 4 ? asFloat(v[3]) : 1.0f};
    return true;
}

namespace {

// The largest values a scene can mean; beyond them a number is a mistake, or hostile.
constexpr float kMaxWorldSize = 1000;  // world units: a sprite or collider side
// Bounds the size of x and y on either side of zero, and width and height from 0 up.
constexpr float kMaxReference = 10000; // reference pixels: an interface rectangle
// Applied on both sides of zero, so an order runs from -10000 to 10000.
constexpr int kMaxOrder = 10000;       // drawing order

// Reads one JSON object's keys by name and reports every key nobody asked for, so a
// misspelt key is an error rather than a silent default.
class Keys {
  public:
    // Only keeps references, so a Keys may be made over a value that is not an object, just to
    // report that with the right place. The JSON and the diagnostics must outlive it.
    Keys(const Json& j, Diagnostics& d, std::string file, std::string where)
        : j_(j), d_(d), file_(std::move(file)), where_(std::move(where)) {}

    // Records the key as known even when it is absent, which is what finish goes by. The pointer
    // leads into the JSON document, so it lasts only as long as that does; null means the key is
    // not there.
    const Json* get(const std::string& key) {
        used_.push_back(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    // An empty key reports against the object itself, without a trailing ": ".
    void error(const std::string& key, const std::string& message) {
        d_.error(file_, where_ + (key.empty() ? "" : ": " + key), message);
    }

    // The typed readers share one contract: an absent key leaves out alone without complaint, and
    // a value of the wrong type is reported and also leaves out alone. The caller therefore puts
    // the default, or the inherited value, in out beforehand.
    void boolean(const std::string& key, bool& out) {
        if (auto* v = get(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                error(key, "expected true or false");
        }
    }
    void number(const std::string& key, float& out) {
        if (auto* v = get(key)) {
            if (isFloat(*v))
                out = asFloat(*v);
            else
                error(key, "expected a number");
        }
    }
    void integer(const std::string& key, int& out) {
        if (auto* v = get(key)) {
            if (isInt(*v))
                out = v->get<int>();
            else
                error(key, "expected a whole number");
        }
    }
    void string(const std::string& key, std::string& out) {
        if (auto* v = get(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                error(key, "expected a string");
        }
    }
    // The same, held to the range a designer could mean; a value outside it is refused.
    void number(const std::string& key, float& out, float lo, float hi) {
        // The value is read first and rolled back if it falls outside. With a range of 0 to 1000,
        // a speed of 2000 is reported and out returns to what it was. The range is tested only
        // when the read changed out, so an absent key causes no range error.
        const float before = out;
        number(key, out);
        if (out != before && (out < lo || out > hi)) outOfRange(key, lo, hi), out = before;
    }
    void integer(const std::string& key, int& out, int lo, int hi) {
        const int before = out;
        integer(key, out);
        if (out != before && (out < lo || out > hi)) outOfRange(key, lo, hi), out = before;
    }
    // Refuses the pair as a whole: if one component is outside, both go back to their earlier
    // values. Unlike the scalar versions, the range is tested even when the key is absent, so the
    // value passed in should itself lie within lo and hi.
    void vec2(const std::string& key, Vec2& out, float lo, float hi) {
        const Vec2 before = out;
        vec2(key, out);
        if (out.x < lo || out.x > hi || out.y < lo || out.y > hi)
            outOfRange(key, lo, hi), out = before;
    }
    void outOfRange(const std::string& key, float lo, float hi) {
        // A stream prints limits in short form, 0.001 and 1000, where std::to_string would pad
        // them to six decimals.
        std::ostringstream range;
        range << "must lie between " << lo << " and " << hi;
        error(key, range.str());
    }
    // No rollback is needed here, since readVec2 leaves out untouched when it fails.
    void vec2(const std::string& key, Vec2& out) {
        if (auto* v = get(key); v && !readVec2(*v, out)) error(key, "expected [x, y]");
    }
    void vec3(const std::string& key, Vec3& out) {
        if (auto* v = get(key); v && !readVec3(*v, out)) error(key, "expected [x, y] or [x, y, z]");
    }
    void color(const std::string& key, Color& out) {
        if (auto* v = get(key); v && !readColor(*v, out))
            error(key, "expected [r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\"");
    }
    // Has to run after the last get or typed read on this object; a key asked for later would be
    // reported as unknown. Functions that return early on a wrong shape skip it, so they give one
    // error rather than a list of follow-ups.
    void finish(const std::vector<std::string>& alsoAllowed = {}) {
        for (auto& [key, value] : j_.items()) {
            (void)value;
            if (std::find(used_.begin(), used_.end(), key) == used_.end() &&
                std::find(alsoAllowed.begin(), alsoAllowed.end(), key) == alsoAllowed.end())
                error("", "unknown key '" + key + "'");
        }
    }

  private:
    // Not owned. Pointers handed out by get point into this document, not into Keys.
    const Json& j_;
    Diagnostics& d_;
    std::string file_, where_;
    // Holds keys that were asked for, present or not, and may hold duplicates; finish only tests
    // for membership.
    std::vector<std::string> used_;
};

// Parses the object tree of one file. It holds references to its surroundings, so it must stay a
// short-lived local as in parseObject. Errors go to d and parsing carries on, so one pass can
// report many mistakes. The member order matters, because parseObject fills it by aggregate
// initialisation.
struct Parser {
    const Registry& registry;
    const Content& content;
    const Content::TemplateLookup& templates;
    Diagnostics& d;
    std::string file;

    // An empty name means no picture and passes. Callers hand over the resulting name, so one
    // inherited from a template is checked again at the instance.
    void art(Keys& k, const std::string& key, const std::string& name) {
        if (!name.empty() && !content.hasArt(name))
            k.error(key, "no picture named '" + name + "' in content/art");
    }

    // s may arrive holding a template's sprite. Only keys present in j replace its values, so an
    // instance can change the tint and keep the image.
    void sprite(const Json& j, const std::string& where, Sprite& s) {
        if (!j.is_object()) return d.error(file, where + ": sprite", "expected an object");
        Keys k(j, d, file, where + ": sprite");
        k.string("image", s.image);
        art(k, "image", s.image);
        k.vec2("size", s.size, 0, kMaxWorldSize);
        k.color("tint", s.tint);
        k.integer("order", s.order, -kMaxOrder, kMaxOrder);
        k.vec2("offset", s.textureOffset);
        k.vec2("tiling", s.tiling, 0, 1000);
        k.boolean("flipX", s.flipX);
        k.boolean("visible", s.visible);
        k.finish();
    }

    // Appends states in file order. An entry that is not an object is skipped; one with a bad
    // picture or condition is reported but still appended.
    void animator(const Json& j, const std::string& where, std::vector<AnimatorState>& states) {
        Keys k(j, d, file, where + ": animator");
        if (!j.is_object()) return k.error("", "expected an object");
        if (auto* list = k.get("states")) {
            if (!list->is_array()) return k.error("states", "expected a list");
            for (std::size_t i = 0; i < list->size(); ++i) {
                const Json& sj = (*list)[i];
                Keys sk(sj, d, file, where + ": animator.states[" + std::to_string(i) + "]");
                if (!sj.is_object()) {
                    sk.error("", "expected an object");
                    continue;
                }
                AnimatorState state;
                sk.string("image", state.image);
                art(sk, "image", state.image);
                if (auto* when = sk.get("when")) {
                    if (!when->is_object())
                        sk.error("when", "expected {\"Parameter\": true, ...}");
                    else
                        for (auto& [name, value] : when->items()) {
                            // Conditions are name and wanted value pairs. One that is not true or
                            // false is dropped from the state, which keeps its other conditions.
                            if (value.is_boolean())
                                state.when.emplace_back(name, value.get<bool>());
                            else
                                sk.error("when." + name, "expected true or false");
                        }
                }
                sk.finish();
                states.push_back(std::move(state));
            }
        }
        k.finish();
    }

    void body(const Json& j, const std::string& where, BodyDesc& b) {
        Keys k(j, d, file, where + ": body");
        if (!j.is_object()) return k.error("", "expected an object");
        // Seeding the name means a missing type gives a dynamic body, while a misspelt one is
        // reported and leaves b.type as it was.
        std::string type = "dynamic";
        k.string("type", type);
        if (type == "dynamic")
            b.type = BodyType::Dynamic;
        else if (type == "kinematic")
            b.type = BodyType::Kinematic;
        else if (type == "static")
            b.type = BodyType::Static;
        else
            k.error("type",
                    "expected \"dynamic\", \"kinematic\" or \"static\", not '" + type + "'");
        k.number("mass", b.mass, 0.001f, 1e6f);
        if (b.mass <= 0) k.error("mass", "must be above 0");
        k.number("gravityScale", b.gravityScale, -100, 100);
        k.boolean("fixedRotation", b.fixedRotation);
        k.finish();
    }

    void collider(const Json& j, const std::string& where, ColliderDesc& c) {
        Keys k(j, d, file, where);
        if (!j.is_object()) return k.error("", "expected an object");
        k.vec2("size", c.size, 0, kMaxWorldSize);
        // The range above lets 0 through, so this catches a flat box: [2, 0] passes the range test
        // and is reported here.
        if (c.size.x <= 0 || c.size.y <= 0) k.error("size", "must be above 0 in both directions");
        k.vec2("offset", c.offset);
        k.boolean("trigger", c.trigger);
        k.boolean("enabled", c.enabled);
        k.finish();
    }

    // Reads one list of button calls, checking behaviour, method and argument against the registry
    // while the place in the file is still known. The target is only required to be named; whether
    // such an object exists is not checked here. Entries that are not objects or name no call are
    // dropped, and others are kept even when reported.
    void calls(Keys& k, const std::string& key, std::vector<CallDesc>& out,
               const std::string& where) {
        const Json* list = k.get(key);
        if (!list) return;
        if (!list->is_array()) return k.error(key, "expected a list of calls");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& cj = (*list)[i];
            Keys ck(cj, d, file, where + ": ui." + key + "[" + std::to_string(i) + "]");
            if (!cj.is_object()) {
                ck.error("", "expected {\"target\": ..., \"call\": ...}");
                continue;
            }
            CallDesc call;
            std::string name;
            ck.string("target", call.target);
            ck.string("call", name);
            // Kept as raw JSON because its valid type depends on the method, worked out below.
            // Null stands for no argument, so an explicit null reads the same as a missing key.
            if (const Json* arg = ck.get("arg")) call.arg = *arg;
            ck.finish();
            if (call.target.empty())
                ck.error("target", "missing: the object whose behaviour is called");
            if (name.empty()) {
                ck.error("call", "missing: \"Behaviour.Method\", \"Method\" or \"SetActive\"");
                continue;
            }
            // Splits at the first dot: "Menu.Play" gives behaviour "Menu" and method "Play", while
            // "Play" alone gives only a method and leaves the behaviour empty.
            const auto dot = name.find('.');
            if (dot != std::string::npos) {
                call.behaviour = name.substr(0, dot);
                call.method = name.substr(dot + 1);
            } else {
                call.method = name;
            }
            // Without a behaviour, SetActive needs a boolean. Written as "Menu.SetActive" it is an
            // ordinary method, and goes through the registry below.
            if (call.method == "SetActive" && call.behaviour.empty()) {
                if (!call.arg.is_boolean()) ck.error("arg", "SetActive needs true or false");
            } else if (!call.behaviour.empty()) {
                const ClassInfo* info = registry.find(call.behaviour);
                const MethodInfo* m = info ? info->method(call.method) : nullptr;
                // The order of these tests matters. An unknown class comes first because m is null
                // then too. SetEnabled is accepted for a known behaviour that registers no such
                // method, and a registered SetEnabled takes precedence and follows its own
                // argument rule.
                if (!info)
                    ck.error("call", "unknown behaviour '" + call.behaviour + "'");
                else if (!m && call.method == "SetEnabled") {
                    if (!call.arg.is_boolean())
                        ck.error("arg", call.behaviour + ".SetEnabled needs true or false");
                } else if (!m)
                    ck.error("call", call.behaviour + " has no method '" + call.method + "'");
                else if (m->takesInt && !isInt(call.arg))
                    ck.error("arg",
                             call.behaviour + "." + call.method + " needs a whole-number argument");
                else if (!m->takesInt && !call.arg.is_null())
                    ck.error("arg", call.behaviour + "." + call.method + " takes no argument");
            } else if (!call.arg.is_null() && !isInt(call.arg)) {
                // With only a method name the class is unknown here, so the method itself cannot
                // be checked. The argument may still only be absent or a whole number.
                ck.error("arg", "expected a whole number");
            }
            out.push_back(std::move(call));
        }
    }

    void ui(const Json& j, const std::string& where, UiDesc& u) {
        Keys k(j, d, file, where + ": ui");
        if (!j.is_object()) return k.error("", "expected an object");
        UiElement& e = u.element;
        // A missing type means a panel; the name then goes through the table below like one from
        // the file.
        std::string type = "panel";
        k.string("type", type);
        static const std::pair<const char*, UiKind> kinds[] = {{"canvas", UiKind::Canvas},
                                                               {"panel", UiKind::Panel},
                                                               {"text", UiKind::Text},
                                                               {"image", UiKind::Image},
                                                               {"button", UiKind::Button}};
        // An unknown type leaves e.kind as it was and is reported once, after the whole table has
        // been tried.
        bool known = false;
        for (auto& [name, kind] : kinds)
            if (type == name) {
                e.kind = kind;
                known = true;
            }
        if (!known)
            k.error("type", "expected canvas, panel, text, image or button, not '" + type + "'");
        // The shape is tested before the limits, since the limits read four numbers. x and y may
        // be negative, width and height may not: [-50, 20, 300, 80] is accepted, [0, 0, -1, 80] is
        // refused and e.rect keeps its old value.
        if (auto* r = k.get("rect")) {
            if (!r->is_array() || r->size() != 4 ||
                !std::all_of(r->begin(), r->end(), [](auto& v) { return isFloat(v); }))
                k.error("rect", "expected [x, y, width, height] in reference pixels");
            else if (std::fabs(asFloat((*r)[0])) > kMaxReference ||
                     std::fabs(asFloat((*r)[1])) > kMaxReference || asFloat((*r)[2]) < 0 ||
                     asFloat((*r)[3]) < 0 || asFloat((*r)[2]) > kMaxReference ||
                     asFloat((*r)[3]) > kMaxReference)
                k.error("rect", "x and y within ±10000, width and height from 0 to 10000 "
                                "reference pixels");
            else
                e.rect = {asFloat((*r)[0]), asFloat((*r)[1]), asFloat((*r)[2]), asFloat((*r)[3])};
        }
        k.color("color", e.color);
        k.string("image", e.image);
        art(k, "image", e.image);
        k.boolean("visible", e.visible);
        k.number("slice", e.slice);
        if (e.slice < 0) k.error("slice", "must not be negative");
        k.boolean("stretch", e.stretch);
        k.boolean("blocksTouches", e.blocksTouches);
        k.string("text", e.text);
        k.number("fontSize", e.fontSize, 1, 400);
        k.color("textColor", e.textColor);
        // Seeded with "center", so an absent key sets e.align to Center whatever it held before.
        std::string align = "center";
        k.string("align", align);
        if (align == "left")
            e.align = TextAlign::Left;
        else if (align == "right")
            e.align = TextAlign::Right;
        else if (align == "center")
            e.align = TextAlign::Center;
        else
            k.error("align", "expected left, center or right");
        k.number("fill", e.fillAmount);
        if (e.fillAmount < 0 || e.fillAmount > 1) k.error("fill", "must lie between 0 and 1");
        k.integer("order", e.order, -kMaxOrder, kMaxOrder);
        // The list is taken whole or not at all: one entry that is not a string refuses it, so
        // e.keys never gets part of a bad list.
        if (auto* keys = k.get("keys")) {
            if (!keys->is_array() ||
                !std::all_of(keys->begin(), keys->end(), [](auto& v) { return v.is_string(); }))
                k.error("keys", "expected a list of key names");
            else
                for (auto& key : *keys)
                    e.keys.push_back(key.get<std::string>());
        }
        // Passes k itself, so that these three keys count as asked for before finish. where goes
        // without ": ui" because calls adds that part.
        calls(k, "onClick", u.onClick, where);
        calls(k, "onPress", u.onPress, where);
        calls(k, "onRelease", u.onRelease, where);
        k.finish();
    }

    // A value outside its limits is reported and the earlier one kept, so a burst from content
    // cannot ask for more than 1000 particles or a lifetime above 60.
    void particles(const Json& j, const std::string& where, ParticleBurst& p) {
        Keys k(j, d, file, where + ": particles");
        if (!j.is_object()) return k.error("", "expected an object");
        k.integer("count", p.count, 0, 1000);
        k.color("color", p.color);
        k.number("speed", p.speed, 0, 1000);
        k.number("lifetime", p.lifetime, 0, 60);
        k.number("size", p.size, 0, 100);
        k.finish();
    }

    void behaviour(const Json& j, const std::string& where, std::vector<BehaviourDesc>& out) {
        // The tests must run in this order: contains keeps the lookup of "type" from reaching a
        // missing key, which is not allowed on a const JSON object.
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return d.error(file, where + ": behaviours",
                           "expected {\"type\": \"Name\", fields...}");
        BehaviourDesc b;
        b.type = j["type"].get<std::string>();
        // The description keeps this pointer, so the class information must live as long as the
        // descriptions do. Unknown types return before the push, so a behaviour in the list has a
        // non-null info; the "set" handling in object relies on that.
        b.info = registry.find(b.type);
        const std::string bwhere = where + ": " + b.type;
        if (!b.info) return d.error(file, bwhere, "unknown behaviour '" + b.type + "'");
        for (auto& [key, value] : j.items()) {
            // "type" and "enabled" belong to the description, not to the class, so neither is
            // looked up among its fields.
            if (key == "type") continue;
            if (key == "enabled") {
                if (value.is_boolean())
                    b.enabled = value.get<bool>();
                else
                    d.error(file, bwhere + ": enabled", "expected true or false");
                continue;
            }
            if (!b.info->field(key)) {
                d.error(file, bwhere + ": " + key, "unknown field of " + b.type);
                continue;
            }
            // Only the field's name has been checked. The value is stored as raw JSON, and its
            // type is not compared with the field's here.
            b.fields[key] = value;
        }
        out.push_back(std::move(b));
    }

    // Builds one object and, by recursion, its children. The template is copied first and the
    // object's own keys are applied on top, so the order of the steps decides what wins. Returns
    // nothing only when j is not an object or lies too deep; other mistakes are reported and the
    // object is kept.
    std::optional<ObjectDesc> object(const Json& j, const std::string& parentWhere, int depth) {
        if (!j.is_object()) {
            d.error(file, parentWhere, "expected an object");
            return std::nullopt;
        }
        // A root has depth 0, so an object at depth 64 is accepted and its child at 65 is refused.
        // This bounds the recursion.
        if (depth > 64) {
            d.error(file, parentWhere, "objects nest deeper than 64 levels");
            return std::nullopt;
        }
        ObjectDesc o;
        std::string name;
        // Read ahead of Keys because the name is part of the place that Keys reports. A name that
        // is not a string counts as missing.
        if (auto it = j.find("name"); it != j.end() && it->is_string())
            name = it->get<std::string>();
        // Gives a path such as "Canvas/Menu/Play". Roots come with an empty parent path, so theirs
        // starts at their own name.
        const std::string where = parentWhere.empty()
                                      ? (name.empty() ? "(unnamed)" : name)
                                      : parentWhere + "/" + (name.empty() ? "(unnamed)" : name);
        Keys k(j, d, file, where);

        // An instance of a template: its tree, with this object's keys laid over it.
        std::string templateName;
        k.string("template", templateName);
        if (!templateName.empty()) {
            // May parse the template's file right here, and through it further templates. Null
            // covers both unknown and failed names; the file test below tells them apart.
            const Template* t = templates(templateName);
            // A template that exists but failed to load has said why already.
            if (t)
                o = t->root;
            else if (!content.hasTemplateFile(templateName))
                k.error("template",
                        "no template named '" + templateName + "' in content/templates");
        }
        // An instance may leave its name out and keep the one of the template's root.
        if (name.empty() && templateName.empty()) k.error("name", "missing");
        if (!name.empty()) o.name = name;
        // The value was read earlier, past Keys; asking for it here only marks the key as known
        // for finish.
        k.get("name");
        k.string("tag", o.tag);
        k.boolean("active", o.active);
        k.vec3("position", o.position);
        k.number("rotation", o.rotation);
        // The sprite starts from a copy of the inherited one, so single keys can be overridden.
        // Animator, body, camera, ui and particles below start afresh from defaults: an instance
        // that gives any of these replaces the template's completely.
        if (auto* v = k.get("sprite"))
            sprite(*v, where, o.sprite.emplace(o.sprite.value_or(Sprite{})));
        if (auto* v = k.get("animator")) animator(*v, where, o.animator.emplace());
        if (auto* v = k.get("body")) body(*v, where, o.body.emplace());
        // Adds to the template's colliders instead of replacing them; the list form below does the
        // same. The entry is created before it is parsed, so a faulty one stays in the list with
        // whatever was read.
        if (auto* v = k.get("collider"))
            collider(*v, where + ": collider", o.colliders.emplace_back());
        if (auto* v = k.get("colliders")) {
            if (!v->is_array())
                k.error("colliders", "expected a list");
            else
                for (std::size_t i = 0; i < v->size(); ++i)
                    collider((*v)[i], where + ": colliders[" + std::to_string(i) + "]",
                             o.colliders.emplace_back());
        }
        if (auto* v = k.get("audio")) {
            if (v->is_boolean()) {
                // true means full volume. false adds nothing, and also leaves audio inherited from
                // a template in place.
                if (v->get<bool>()) o.audio = 1.0f;
            } else if (v->is_object() && v->size() <= 1 &&
                       (v->empty() || (*v).contains("volume")) &&
                       (v->empty() || isFloat((*v)["volume"]))) {
                // Reached for {} or {"volume": number} only. {} gives 1 and {"volume": 0.3} gives
                // 0.3. The size limit of one key above does the work of finish here, refusing
                // extra keys.
                o.audio = v->value("volume", 1.0f);
                if (*o.audio < 0 || *o.audio > 1) {
                    k.error("audio", "volume must lie between 0 and 1");
                    o.audio = 1.0f;
                }
            } else {
                k.error("audio", "expected true or {\"volume\": v}");
            }
        }
        if (auto* v = k.get("camera")) {
            Camera& c = o.camera.emplace();
            Keys ck(*v, d, file, where + ": camera");
            if (!v->is_object())
                ck.error("", "expected an object");
            else {
                ck.number("halfHeight", c.halfHeight, 0.01f, 1000);
                ck.color("background", c.background);
                ck.finish();
            }
        }
        if (auto* v = k.get("ui")) ui(*v, where, o.ui.emplace());
        if (auto* v = k.get("particles")) particles(*v, where, o.particles.emplace());
        // Added after the template's behaviours. Naming a type the template already has gives a
        // second one; changing the existing one is the job of "set".
        if (auto* v = k.get("behaviours")) {
            if (!v->is_array())
                k.error("behaviours", "expected a list");
            else
                for (auto& b : *v)
                    behaviour(b, where, o.behaviours);
        }
        // Comes after "behaviours", so it can reach both inherited and newly added ones.
        if (auto* v = k.get("set")) {
            // Field values laid over the template's behaviours: {"Type": {"field": value}}.
            if (!v->is_object())
                k.error("set", "expected {\"Behaviour\": {\"field\": value}}");
            else
                for (auto& [type, fields] : v->items()) {
                    const std::string wanted = type;
                    // Finds the first behaviour of that type. If the object has two of the same
                    // type, the second cannot be reached this way.
                    auto it = std::find_if(o.behaviours.begin(), o.behaviours.end(),
                                           [&](auto& b) { return b.type == wanted; });
                    if (it == o.behaviours.end()) {
                        k.error("set." + type, "the object has no behaviour " + type);
                        continue;
                    }
                    if (!fields.is_object()) {
                        k.error("set." + type, "expected {\"field\": value}");
                        continue;
                    }
                    for (auto& [key, value] : fields.items()) {
                        // A boolean "enabled" switches the behaviour. Any other value under that
                        // key falls through to the field test, and is reported unless the class
                        // has such a field. Fields not mentioned keep the template's values.
                        if (key == "enabled" && value.is_boolean())
                            it->enabled = value.get<bool>();
                        else if (!it->info->field(key))
                            k.error("set." + type + "." + key, "unknown field of " + type);
                        else
                            it->fields[key] = value;
                    }
                }
        }
        // Children are appended after those from the template. One that comes back empty has
        // reported its error and is left out, while its siblings are kept.
        if (auto* v = k.get("children")) {
            if (!v->is_array())
                k.error("children", "expected a list");
            else
                for (auto& c : *v)
                    if (auto child = object(c, where, depth + 1))
                        o.children.push_back(std::move(*child));
        }
        // Last, since the keys above must have been asked for before the leftovers are reported.
        k.finish();
        return o;
    }
};

} // namespace

std::optional<Json> Content::parseJson(const std::string& text, const std::string& file,
                                       Diagnostics& d) {
    // Runs on the raw text, so a document nested too deeply is refused before any tree is built
    // from it.
    if (auto where = jsonTooDeep(text)) {
        d.error(file, *where, "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return std::nullopt;
    }
    // parse_error derives from Json::exception, so its handler has to come first, or the line and
    // column would never be worked out.
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // Turn the byte offset into a line and column.
        std::size_t line = 1, column = 1;
        // e.byte counts from 1, so the loop walks the characters before the bad one. For "{", a
        // newline, two spaces and "x", the byte is 5; four characters are walked and the place is
        // 2:3. Writing i + 1 avoids subtracting from a byte of 0, and the size test covers an
        // error at the end of the text. Columns count bytes.
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // Drops the library's own prefix, which repeats a position already given. A message
        // without "syntax error" is kept whole.
        if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        d.error(file, std::to_string(line) + ":" + std::to_string(column),
                "does not parse: " + what);
        return std::nullopt;
    } catch (const Json::exception& e) {
        // Well-formed but unreadable, as a number too large for any type.
        d.error(file, "", std::string("does not parse: ") + e.what());
        return std::nullopt;
    }
}

// Entry point for one root object, used by load for scene roots and template files alike. An empty
// where makes the object's own name the start of its reported paths.
std::optional<ObjectDesc> Content::parseObject(const Json& j, const Registry& registry,
                                               const Content& content,
                                               const TemplateLookup& templates,
                                               const std::string& file, const std::string& where,
                                               Diagnostics& d) {
    Parser p{registry, content, templates, d, file};
    return p.object(j, where, 0);
}

// Builds content from descriptions made in memory, with no folder read. checkFiles_ is not
// switched on here as it is in load, and nothing is validated.
std::unique_ptr<Content> Content::fromScenes(std::vector<SceneDesc> scenes, Settings settings) {
    auto c = std::make_unique<Content>();
    c->settings_ = std::move(settings);
    // Overwrites the index given in the descriptions, so that it agrees with the position that
    // scene() looks up.
    for (std::size_t i = 0; i < scenes.size(); ++i)
        scenes[i].index = static_cast<int>(i);
    c->scenes_ = std::move(scenes);
    return c;
}

// An index outside the list gives null, negative ones included. The pointer leads into the vector,
// so it is good only while scenes_ is not changed.
const SceneDesc* Content::scene(int index) const {
    return index >= 0 && index < sceneCount() ? &scenes_[static_cast<std::size_t>(index)] : nullptr;
}

// Null when the name is not loaded. Templates are held by unique_ptr, so the pointer stays good
// when others are added later.
const Template* Content::findTemplate(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

// Takes ownership; t must not be null. A second template under the same name replaces and frees
// the first, leaving pointers to it dangling.
void Content::addTemplate(std::unique_ptr<Template> t) {
    std::string name = t->name;
    templates_[name] = std::move(t);
}

// When files are not being checked any name passes, so content without a folder raises no errors
// for missing sounds. hasArt follows the same rule.
bool Content::hasSound(std::string_view name) const {
    return !checkFiles_ || sounds_.count(name) > 0;
}
bool Content::hasArt(std::string_view name) const {
    return !checkFiles_ || art_.count(name) > 0;
}

namespace {
// Fills s over its existing values, so an absent key keeps what was there.
void readSettings(const Json& j, Settings& s, Diagnostics& d, const std::string& file) {
    Keys k(j, d, file, "settings");
    if (!j.is_object()) return k.error("", "expected an object");
    if (auto* r = k.get("referenceResolution")) {
        // isInt stands before get<int>() so that the conversion is only tried on whole numbers;
        // both sides must be above 0, and neither is stored unless both pass.
        if (!r->is_array() || r->size() != 2 || !isInt((*r)[0]) || !isInt((*r)[1]) ||
            (*r)[0].get<int>() <= 0 || (*r)[1].get<int>() <= 0)
            k.error("referenceResolution", "expected [width, height] in pixels");
        else {
            s.referenceWidth = (*r)[0].get<int>();
            s.referenceHeight = (*r)[1].get<int>();
        }
    }
    k.number("physicsStep", s.physicsStep, 0.001f, 1);
    if (s.physicsStep < 0.001f || s.physicsStep > 0.1f)
        k.error("physicsStep", "must lie between 0.001 and 0.1 s");
    k.vec2("gravity", s.gravity);
    k.number("maxFrameTime", s.maxFrameTime, 0.001f, 10);
    if (s.maxFrameTime <= 0) k.error("maxFrameTime", "must be above 0");
    k.string("storePage", s.storePage);
    if (!s.storePage.empty() && !s.storePage.starts_with("https://"))
        k.error("storePage", "must be an https:// address");
    k.string("font", s.font);
    k.string("pauseButton", s.pauseButton);
    // Copied as raw JSON, with nothing inside it checked here.
    if (auto* fe = k.get("frontend")) s.extra = *fe;
    k.finish();
}

// Collects file names without their extension. "hero.svg" and "hero.png" give the single name
// "hero". Extensions are compared exactly, so ".PNG" does not match ".png".
std::set<std::string, std::less<>> stems(const fs::path& dir,
                                         std::initializer_list<const char*> extensions) {
    std::set<std::string, std::less<>> names;
    std::error_code ec;
    // The error_code forms of the iterator do not throw for file system errors: a missing folder
    // gives an empty set, and a failure on the way ends the loop with the names found so far.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const auto ext = it->path().extension().string();
        for (const char* e : extensions)
            if (ext == e) names.insert(it->path().stem().string());
    }
    return names;
}
} // namespace

namespace {

// Content paths are relative and never climb out of the content folder.
bool staysInside(const std::string& path) {
    const fs::path p(path);
    // is_absolute alone is not enough on Windows, where "C:x" and "\x" are not absolute and yet do
    // not start from the content folder.
    if (path.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return false;
    // Compares whole path parts, so "a..b.json" is accepted, while "levels/../x.json" is refused
    // even though it would end up inside.
    for (const fs::path& part : p)
        if (part == "..") return false;
    return true;
}

} // namespace

// Returns a Content in every case, possibly partly filled; whether loading worked shows only in d.
// Art and sound names come first because parsing checks against them, and templates come before
// the scenes that copy them. The early returns skip the scene number check at the end.
std::unique_ptr<Content> Content::load(const fs::path& dir, const Registry& registry,
                                       Diagnostics& d) {
    auto c = std::make_unique<Content>();
    c->dir_ = dir;
    c->checkFiles_ = true;
    c->art_ = stems(dir / "art", {".svg", ".png"});
    c->sounds_ = stems(dir / "sounds", {".wav", ".json"});

    const std::string gameFile = "game.json";
    const auto gameText = readFile(dir / gameFile);
    if (!gameText) {
        // Reports the full path, since this mistake usually means that dir itself is wrong. Later
        // errors use paths relative to it.
        d.error((dir / gameFile).string(), "", "cannot be read");
        return c;
    }
    const auto game = parseJson(*gameText, gameFile, d);
    if (!game) return c;
    Keys gk(*game, d, gameFile, "");
    if (!game->is_object()) {
        gk.error("", "expected {\"settings\": ..., \"scenes\": [...]}");
        return c;
    }
    if (auto* s = gk.get("settings")) readSettings(*s, c->settings_, d, gameFile);

    // Templates parse on first use, so one may build on another; a loop is an error.
    std::map<std::string, std::string, std::less<>> templateFiles;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir / "templates", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json")
            templateFiles[it->path().stem().string()] = it->path().string();
    // Recorded before anything is parsed, and includes files that later turn out to be broken.
    for (auto& [name, file] : templateFiles)
        c->templateFiles_.insert(name);
    std::vector<std::string> inProgress; // the chain of templates being loaded, outermost first
    Content* content = c.get();
    // Declared first and assigned afterwards, so the lambda can capture it by reference and pass
    // it on to parseObject. It refers to load's local variables and must not be kept beyond this
    // call.
    TemplateLookup lookup;
    lookup = [&](std::string_view name) -> const Template* {
        // A template parsed earlier is returned at once, so a successful one is read a single time
        // however many objects use it.
        if (const Template* t = content->findTemplate(name)) return t;
        auto file = templateFiles.find(name);
        if (file == templateFiles.end()) return nullptr;
        // A name already in the chain means a cycle. With c, a and b in progress and b asking for
        // a, the search stops at a, so c is left out and the message reads "a uses b uses a". The
        // null result lets the parser go on without a second error, because the file does exist.
        if (auto at = std::find(inProgress.begin(), inProgress.end(), name);
            at != inProgress.end()) {
            std::string chain;
            for (auto it = at; it != inProgress.end(); ++it)
                chain += *it + " uses ";
            d.error("templates/" + *at + ".json", "template",
                    "templates use each other in a cycle: " + chain + std::string(name));
            return nullptr;
        }
        // Pushed before parsing and popped after it on success and failure alike; there must be no
        // return between the two, or later uses would look like cycles.
        inProgress.push_back(std::string(name));
        // The name for messages, the same on each platform. The file itself is opened through the
        // path found in the folder.
        const std::string rel = "templates/" + std::string(name) + ".json";
        const Template* result = nullptr;
        if (auto text = readFile(file->second)) {
            if (auto j = parseJson(*text, rel, d)) {
                if (auto root = parseObject(*j, registry, *content, lookup, rel, "", d)) {
                    auto t = std::make_unique<Template>();
                    t->name = std::string(name);
                    t->file = rel;
                    t->root = std::move(*root);
                    // Taken before the move. Ownership changes hands but the Template stays where
                    // it is, so the pointer remains good.
                    result = t.get();
                    content->addTemplate(std::move(t));
                }
            }
        } else {
            d.error(rel, "", "cannot be read");
        }
        inProgress.pop_back();
        return result;
    };
    // Parses templates that nothing has asked for too, so their mistakes show up even when no
    // scene uses them.
    for (auto& [name, file] : templateFiles) {
        (void)file;
        lookup(name);
    }

    const Json* scenes = gk.get("scenes");
    // "settings" and "scenes" have both been asked for by now, so whatever else is in game.json is
    // reported as unknown.
    gk.finish();
    if (!scenes || !scenes->is_array() || scenes->empty()) {
        gk.error("scenes", "expected the list of scene files, main menu first");
        return c;
    }
    // One SceneDesc is stored per list entry, even for an entry that fails. Leaving one out would
    // shift the numbers of the scenes after it, and with them the scene numbers given in button
    // calls.
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        SceneDesc scene;
        scene.index = static_cast<int>(i);
        if (!(*scenes)[i].is_string()) {
            d.error(gameFile, "scenes[" + std::to_string(i) + "]", "expected a scene file name");
            c->scenes_.push_back(std::move(scene));
            continue;
        }
        scene.file = (*scenes)[i].get<std::string>();
        if (!staysInside(scene.file)) {
            d.error(gameFile, "scenes[" + std::to_string(i) + "]",
                    "scene file '" + scene.file +
                        "' must be a path inside the content folder (no '..', not absolute)");
            // The refused path is not kept, so nothing later can open it by way of the
            // description.
            scene.file.clear();
            c->scenes_.push_back(std::move(scene));
            continue;
        }
        // "levels/Forest.json" becomes "Forest".
        scene.name = fs::path(scene.file).stem().string();
        const auto text = readFile(dir / scene.file);
        if (!text) {
            d.error(gameFile, "scenes[" + std::to_string(i) + "]",
                    "scene file '" + scene.file + "' cannot be read");
        } else if (auto j = parseJson(*text, scene.file, d)) {
            // A scene file is either a bare list of objects or an object with "objects" and
            // optional "music". The pointer leads into j, so it stays good after sk is gone; a
            // missing "objects" makes it null, which is reported below.
            const Json* objects = &*j;
            if (j->is_object()) {
                Keys sk(*j, d, scene.file, "");
                sk.string("music", scene.music);
                if (!scene.music.empty() && !c->hasSound(scene.music))
                    sk.error("music", "no sound named '" + scene.music + "' in content/sounds");
                objects = sk.get("objects");
                sk.finish();
            }
            if (!objects || !objects->is_array()) {
                d.error(scene.file, "", "expected a list of objects, or {\"objects\": [...]}");
            } else {
                // A root that cannot be built has already been reported and is left out; the rest
                // of the scene still loads.
                for (auto& oj : *objects)
                    if (auto o = parseObject(oj, registry, *c, lookup, scene.file, "", d))
                        scene.roots.push_back(std::move(*o));
            }
        }
        c->scenes_.push_back(std::move(scene));
    }
    // Has to wait until here, since a button in the first scene may open the last one.
    checkSceneIndices(*c, registry, d);
    return c;
}

namespace {

// The loading screen opens this scene when no level has been chosen in the run.
constexpr int kLoadingDefaultScene = 6;

// Walks one object tree and reports scene numbers that game.json does not list. It changes
// nothing, and sees the template parts copied into the scene as well.
void checkObjectSceneIndices(const ObjectDesc& o, const std::string& where, const SceneDesc& scene,
                             int sceneCount, const Registry& registry, Diagnostics& d) {
    // Uses the name the object ended up with, so an instance without its own name shows that of
    // its template.
    const std::string path = where.empty() ? o.name : where + "/" + o.name;
    // Scene 6 exists only when at least 7 scenes are listed, as numbering starts at 0.
    for (const BehaviourDesc& b : o.behaviours)
        if (b.type == "Loading" && sceneCount <= kLoadingDefaultScene)
            d.error(scene.file, path + ": Loading",
                    "opens scene " + std::to_string(kLoadingDefaultScene) +
                        " when no level is chosen, but game.json lists " +
                        std::to_string(sceneCount) + " scenes");
    if (o.ui) {
        const std::pair<const char*, const std::vector<CallDesc>*> lists[] = {
            {"onClick", &o.ui->onClick},
            {"onPress", &o.ui->onPress},
            {"onRelease", &o.ui->onRelease}};
        for (auto& [key, calls] : lists)
            for (std::size_t i = 0; i < calls->size(); ++i) {
                const CallDesc& call = (*calls)[i];
                const ClassInfo* info =
                    call.behaviour.empty() ? nullptr : registry.find(call.behaviour);
                const MethodInfo* m = info ? info->method(call.method) : nullptr;
                // Calls without a named behaviour cannot be checked, since the class is not known
                // here. Unknown methods and arguments of the wrong type were reported while
                // parsing, so they are passed over to avoid a second error.
                if (!m || !m->takesScene || !isInt(call.arg)) continue;
                const int index = call.arg.get<int>();
                // With 8 scenes the valid numbers are 0 to 7, so 8 and -1 are both reported.
                if (index < 0 || index >= sceneCount)
                    d.error(scene.file, path + ": ui." + key + "[" + std::to_string(i) + "]: arg",
                            call.behaviour + "." + call.method + " opens scene " +
                                std::to_string(index) + ", but game.json lists scenes 0 to " +
                                std::to_string(sceneCount - 1));
            }
    }
    for (const ObjectDesc& child : o.children)
        checkObjectSceneIndices(child, path, scene, sceneCount, registry, d);
}

} // namespace

void Content::checkSceneIndices(const Content& c, const Registry& registry, Diagnostics& d) {
    // Counts entries that failed to load too, so the limit agrees with the list in game.json.
    const int count = static_cast<int>(c.scenes_.size());
    for (const SceneDesc& scene : c.scenes_)
        for (const ObjectDesc& root : scene.roots)
            checkObjectSceneIndices(root, "", scene, count, registry, d);
}

} // namespace hp
