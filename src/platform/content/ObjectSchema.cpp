/*
 * Turns one JSON object of a scene or template file into an ObjectDesc tree. parseObject makes a
 * Parser, whose object() copies the named template's tree, if any, and then calls read() to lay
 * the JSON keys over it. Children and overrides come back through object() and overlay(), so the
 * recursion follows the data and carries a depth. A section such as sprite or body is written over
 * the one already there, and a key left out keeps the template's or the default value. Problems go
 * to one Diagnostics and reading carries on, so a single pass can report many.
 */
#include "platform/content/Content.h"

#include "platform/base/JsonNumbers.h"
#include "platform/content/ContentKeys.h"
#include "platform/content/Repeat.h"
#include "platform/objects/Registry.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The object schema: what a scene or template object may say, checked for shape as it
// is parsed. References are resolved later, when an object is built into a scene.

namespace hp {

namespace {

// The template's component when it has one, so an instance's keys land on its fields.
template <class T> T& base(std::optional<T>& component) {
    // Creates the component with its defaults when there is none, so naming a section is enough to
    // give the object that component.
    return component ? *component : component.emplace();
}

// The one child of `o` named `name` among its first `count`, or null; `matches` says how
// many carry it.
ObjectDesc* findChild(ObjectDesc& o, std::string_view name, std::size_t count, int& matches) {
    // Counting goes on after the first match, so the caller can tell "none" (0) from "ambiguous"
    // (2 or more), both of which give null. The pointer goes into o.children and is good only
    // until that list changes.
    ObjectDesc* found = nullptr;
    matches = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (o.children[i].name == name && matches++ == 0) found = &o.children[i];
    return matches == 1 ? found : nullptr;
}

// For messages: the direct children's names, separated by commas.
std::string childNames(const ObjectDesc& o) {
    std::string names;
    for (const ObjectDesc& c : o.children)
        names += (names.empty() ? "" : ", ") + c.name;
    return names;
}

// Where a path of names ("Card/Title") leads from an object: the object and its parent,
// or null and why it names nothing.
struct PathEnd {
    // The direct owner of `object`, whose list a removal erases from. Null when the path fails.
    ObjectDesc* parent = nullptr;
    ObjectDesc* object = nullptr;
    // How many names were walked; overrides adds it to the depth.
    int steps = 0;
    // Empty when the path was followed to its end.
    std::string why;
};

// Goes down one name at a time. From Menu, "Card/Title" first finds Card with parent Menu, then
// Title with parent Card, and ends with 2 steps. The pointers hold only while none of the child
// lists on the way changes.
PathEnd follow(ObjectDesc& from, const std::string& path) {
    PathEnd end{nullptr, &from, 0, {}};
    for (std::size_t at = 0;;) {
        const std::size_t slash = path.find('/', at);
        // On the last name `slash` is npos; less `at`, that is still longer than what remains, so
        // substr takes the rest of the path.
        const std::string step = path.substr(at, slash - at);
        ObjectDesc& here = *end.object;
        int matches = 0;
        ObjectDesc* next = findChild(here, step, here.children.size(), matches);
        if (!next) {
            // Ambiguity comes first, since findChild gives null for it as well. Otherwise the
            // message lists the names that would have worked.
            end.why = matches > 1 ? here.name + " has " + std::to_string(matches) +
                                        " children named '" + step + "'"
                      : here.children.empty() ? here.name + " has no children"
                                              : here.name + " has no child '" + step +
                                                    "' (it has " + childNames(here) + ")";
            // Callers test only `object`, so it must not be left at the last place reached.
            end.parent = end.object = nullptr;
            return end;
        }
        end.parent = &here;
        end.object = next;
        ++end.steps;
        if (slash == std::string::npos) return end;
        at = slash + 1;
    }
}

struct Parser {
    // These refer to the arguments of parseObject, so a Parser must not outlive that call.
    const Registry& registry;
    const Content& content;
    const Content::TemplateLookup& templates;
    Diagnostics& d;
    std::string file;
    // Set while an added child is read: only such a child may say "before".
    bool placing = false;

    Repeats repeats() const { return Repeats(registry, content.sceneCount(), d, file); }

    // An empty name means no picture and passes.
    void art(Keys& k, const std::string& key, const std::string& name) {
        if (!name.empty() && !content.hasArt(name))
            k.error(key, "no picture named '" + name + "' in content/art");
    }

    void sprite(const Json& j, const std::string& where, Sprite& s) {
        if (!j.is_object()) return d.error(file, where + ": sprite", "expected an object");
        Keys k(j, d, file, where + ": sprite");
        k.string("image", s.image);
        // Looks at the name now in the sprite, so one taken over from a template is checked again
        // and reported at the instance too.
        art(k, "image", s.image);
        // A side of 1200 is out of range, and then the pair goes back as a whole to what it was.
        k.vec2("size", s.size, 0, kMaxWorldSize);
        k.color("tint", s.tint);
        k.integer("order", s.order, -kMaxOrder, kMaxOrder);
        k.vec2("offset", s.textureOffset);
        k.vec2("tiling", s.tiling, 0, 1000);
        k.boolean("flipX", s.flipX);
        k.boolean("visible", s.visible);
        k.finish();
    }

    // States given here replace the template's list and are not merged with it; a section without
    // "states" keeps the inherited ones.
    void animator(const Json& j, const std::string& where, std::vector<AnimatorState>& states) {
        Keys k(j, d, file, where + ": animator");
        if (!j.is_object()) return k.error("", "expected an object");
        if (auto* list = k.get("states")) {
            if (!list->is_array()) return k.error("states", "expected a list");
            // Cleared only once the value is known to be a list, so a wrong type leaves the
            // inherited states alone.
            states.clear();
            for (std::size_t i = 0; i < list->size(); ++i) {
                const Json& sj = (*list)[i];
                Keys sk(sj, d, file, where + ": animator.states[" + std::to_string(i) + "]");
                if (!sj.is_object()) {
                    sk.error("", "expected an object");
                    // A bad entry is dropped and the later states move up, while messages go on
                    // using positions in the JSON.
                    continue;
                }
                AnimatorState state;
                sk.string("image", state.image);
                art(sk, "image", state.image);
                // Each condition pairs a parameter's name with the value it must have. One that is
                // not a boolean is reported and left out, and the state is still added.
                if (auto* when = sk.get("when")) {
                    if (!when->is_object())
                        sk.error("when", "expected {\"Parameter\": true, ...}");
                    else
                        for (auto& [name, value] : when->items()) {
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
        // The table's order is also the order in the message for a wrong type: expected "dynamic",
        // "kinematic" or "static".
        static const std::pair<const char*, BodyType> types[] = {{"dynamic", BodyType::Dynamic},
                                                                 {"kinematic", BodyType::Kinematic},
                                                                 {"static", BodyType::Static}};
        k.choice("type", types, b.type);
        // The range starts above zero, so a mass of 0 is refused and the earlier one kept.
        k.number("mass", b.mass, 0.001f, 1e6f);
        k.number("gravityScale", b.gravityScale, -100, 100);
        k.boolean("fixedRotation", b.fixedRotation);
        k.finish();
    }

    // `where` arrives complete, because the caller knows whether this is "collider" or an entry
    // such as "colliders[1]". `c` is a new description, so keys left out take the defaults and not
    // the template's values.
    void collider(const Json& j, const std::string& where, ColliderDesc& c) {
        Keys k(j, d, file, where);
        if (!j.is_object()) return k.error("", "expected an object");
        k.vec2("size", c.size, 0, kMaxWorldSize);
        // The range above lets 0 through, so [0, 2] is caught only here.
        if (c.size.x <= 0 || c.size.y <= 0) k.error("size", "must be above 0 in both directions");
        k.vec2("offset", c.offset);
        k.boolean("trigger", c.trigger);
        k.boolean("enabled", c.enabled);
        k.finish();
    }

    // A list given here replaces the inherited calls, and an empty one removes them. Without the
    // key they stay.
    void calls(Keys& k, const std::string& key, std::vector<CallDesc>& out,
               const std::string& where) {
        const Json* list = k.get(key);
        if (!list) return;
        if (!list->is_array()) return k.error(key, "expected a list of calls");
        // Comes after the type check, so a value that is not a list leaves the inherited calls in
        // place.
        out.clear();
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
            // Stays null when the key is absent, which is how the checks below recognise a call
            // without an argument.
            if (const Json* arg = ck.get("arg")) call.arg = *arg;
            ck.finish();
            if (call.target.empty())
                ck.error("target", "missing: the object whose behaviour is called");
            if (name.empty()) {
                ck.error("call", "missing: \"Behaviour.Method\", \"Method\" or \"SetActive\"");
                // Without a method there is nothing to call, so the entry is dropped; a missing
                // target is reported but does not stop the other checks.
                continue;
            }
            // Split at the first dot: "Door.Open" gives behaviour Door and method Open, while
            // plain "Open" leaves the behaviour empty.
            const auto dot = name.find('.');
            if (dot != std::string::npos) {
                call.behaviour = name.substr(0, dot);
                call.method = name.substr(dot + 1);
            } else {
                call.method = name;
            }
            // Only the bare name is handled here. "Door.SetActive" goes on to the next branch and
            // is looked up among Door's methods.
            if (call.method == "SetActive" && call.behaviour.empty()) {
                if (!call.arg.is_boolean()) ck.error("arg", "SetActive needs true or false");
            } else if (!call.behaviour.empty()) {
                const ClassInfo* info = registry.find(call.behaviour);
                const MethodInfo* m = info ? info->method(call.method) : nullptr;
                // The order of these tests matters: SetEnabled is accepted for any known
                // behaviour, but one that declares a method of that name is held to the
                // declaration instead.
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
                // With no behaviour named there is no method to look up, so only the argument's
                // kind can be judged: absent or whole.
                ck.error("arg", "expected a whole number");
            }
            out.push_back(std::move(call));
        }
    }

    void ui(const Json& j, const std::string& where, UiDesc& u) {
        Keys k(j, d, file, where + ": ui");
        if (!j.is_object()) return k.error("", "expected an object");
        // May be a template's element, so each key given changes one property and the others stay.
        UiElement& e = u.element;
        static const std::pair<const char*, UiKind> kinds[] = {{"canvas", UiKind::Canvas},
                                                               {"panel", UiKind::Panel},
                                                               {"text", UiKind::Text},
                                                               {"image", UiKind::Image},
                                                               {"button", UiKind::Button}};
        k.choice("type", kinds, e.kind);
        // All four numbers are judged before any is stored, so a bad rectangle leaves the earlier
        // one whole. [0, 0, 200, 50] passes, a width of -1 does not. The message spells out 10000
        // by hand and has to follow kMaxReference.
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
        // This number is read without a range, so the sign is looked at afterwards, on an
        // inherited value too.
        if (e.slice < 0) k.error("slice", "must not be negative");
        k.boolean("stretch", e.stretch);
        k.boolean("blocksTouches", e.blocksTouches);
        k.string("text", e.text);
        k.string("context", e.context);
        k.number("fontSize", e.fontSize, 1, 400);
        k.color("textColor", e.textColor);
        static const std::pair<const char*, TextAlign> aligns[] = {
            {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
        k.choice("align", aligns, e.align);
        k.number("fill", e.fillAmount);
        if (e.fillAmount < 0 || e.fillAmount > 1) k.error("fill", "must lie between 0 and 1");
        k.integer("order", e.order, -kMaxOrder, kMaxOrder);
        // Replaces the inherited key names as a whole, and only after every entry has proved to be
        // a string.
        if (auto* keys = k.get("keys")) {
            if (!keys->is_array() ||
                !std::all_of(keys->begin(), keys->end(), [](auto& v) { return v.is_string(); }))
                k.error("keys", "expected a list of key names");
            else {
                e.keys.clear();
                for (auto& key : *keys)
                    e.keys.push_back(key.get<std::string>());
            }
        }
        // The three lists are independent: giving onClick leaves a template's onPress and
        // onRelease as they are.
        calls(k, "onClick", u.onClick, where);
        calls(k, "onPress", u.onPress, where);
        calls(k, "onRelease", u.onRelease, where);
        k.finish();
    }

    void particles(const Json& j, const std::string& where, ParticleBurst& p) {
        Keys k(j, d, file, where + ": particles");
        if (!j.is_object()) return k.error("", "expected an object");
        // Each number here falls back by itself, so a count of 1200 is refused without touching
        // the speed or the lifetime.
        k.integer("count", p.count, 0, 1000);
        k.color("color", p.color);
        k.number("speed", p.speed, 0, 1000);
        k.number("lifetime", p.lifetime, 0, 60);
        k.number("size", p.size, 0, 100);
        k.finish();
    }

    // A behaviour of a type the base has is laid over the first of those not matched yet,
    // so an instance can tune a template's behaviour; any other is added.
    void behaviour(const Json& j, const std::string& where, std::vector<BehaviourDesc>& out,
                   std::vector<bool>& matched) {
        // contains() has to come before the indexing, because [] with a missing key is undefined
        // on a const value.
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return d.error(file, where + ": behaviours",
                           "expected {\"type\": \"Name\", fields...}");
        const std::string type = j["type"].get<std::string>();
        const ClassInfo* info = registry.find(type);
        const std::string bwhere = where + ": " + type;
        // Refused before anything is added, so an unknown type leaves no empty behaviour behind.
        if (!info) return d.error(file, bwhere, "unknown behaviour '" + type + "'");
        // `matched` covers only what was there before this list and does not grow with it. With
        // one Mover inherited and two given, the first tunes the inherited one and the second is
        // added.
        BehaviourDesc* b = nullptr;
        for (std::size_t i = 0; i < matched.size() && !b; ++i)
            if (!matched[i] && out[i].type == type) {
                matched[i] = true;
                b = &out[i];
            }
        if (!b) {
            // The pointer is taken after the list has grown, since growing may move its elements,
            // and the list does not grow again in this call.
            b = &out.emplace_back();
            b->type = type;
            b->info = info;
        }
        for (auto& [key, value] : j.items()) {
            if (key == "type") continue;
            // The switch of the behaviour itself; it is kept apart and never lands in `fields`.
            if (key == "enabled") {
                if (value.is_boolean())
                    b->enabled = value.get<bool>();
                else
                    d.error(file, bwhere + ": enabled", "expected true or false");
                continue;
            }
            // Only the name is checked. The value is kept as JSON, and fields not mentioned keep
            // what the template gave them.
            if (!info->field(key)) {
                d.error(file, bwhere + ": " + key, "unknown field of " + type);
                continue;
            }
            // A repeat is worked out now, so `fields` holds what came of it and not the repeat
            // itself.
            b->fields[key] =
                Repeats::isRepeat(value) ? repeats().field(value, bwhere + ": " + key) : value;
        }
    }

    // Field values laid over the behaviours: {"Type": {"field": value}}.
    void set(Keys& k, const Json& v, ObjectDesc& o) {
        // Only changes what is there: a type the object lacks is an error, not a new behaviour.
        // Where several share a type, the first one is changed.
        if (!v.is_object()) return k.error("set", "expected {\"Behaviour\": {\"field\": value}}");
        for (auto& [type, fields] : v.items()) {
            const std::string wanted = type;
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
                // A value that is not a boolean falls through to the field lookup, so "enabled": 1
                // is reported as an unknown field unless the type has a field of that name.
                if (key == "enabled" && value.is_boolean())
                    it->enabled = value.get<bool>();
                else if (!it->info->field(key))
                    k.error("set." + type + "." + key, "unknown field of " + type);
                else
                    it->fields[key] = value;
            }
        }
    }

    // A child named as one of the base's children is laid over it; any other is added
    // after them.
    void children(Keys& k, const Json& list, const std::string& where, int depth, ObjectDesc& o) {
        if (!list.is_array()) return k.error("children", "expected a list");
        // The count before this list adds anything; it bounds the name searches below. On an
        // object with no children yet it is 0, so two entries both named Coin are both added.
        const std::size_t inherited = o.children.size();
        // Laid out only where a repeat stands: any other list is read where it is.
        const bool layOut = Repeats::holdsRepeat(list);
        // The ui section is read before the children, so the rectangle passed on already has this
        // object's own keys in it. `laidOut` owns the new list and must live as long as the loop.
        const Json laidOut =
            layOut ? repeats().children(list, where, o.ui ? &o.ui->element.rect : nullptr) : Json();
        for (const Json& c : layOut ? laidOut : list) {
            std::string name;
            // Anything that is not an object keeps an empty name and goes on to object(), which
            // reports it.
            if (c.is_object())
                if (auto it = c.find("name"); it != c.end() && it->is_string())
                    name = it->get<std::string>();
            int matches = 0;
            ObjectDesc* same = name.empty() ? nullptr : findChild(o, name, inherited, matches);
            // A "template" key asks for a new instance, so such an entry is never laid over an
            // existing child.
            const bool fromTemplate = c.is_object() && c.contains("template");
            if (same && !fromTemplate) {
                overlay(c, where + "/" + name, depth + 1, *same);
                continue;
            }
            // findChild gave null because of the ambiguity; going on would add one more child of
            // that name.
            if (matches > 1) {
                d.error(file, where + "/" + name,
                        "the template has " + std::to_string(matches) + " children named '" + name +
                            "', so this one cannot say which it changes");
                continue;
            }
            // Set again for each child, because object() clears it on entry.
            placing = true;
            auto child = object(c, where, depth + 1);
            if (!child) continue;
            // An added child goes last unless it names the child it draws before.
            auto at = o.children.end();
            // Children Back and Title with a Glow that says before Title become Back, Glow, Title.
            // The search covers children added earlier from this same list.
            if (auto it = c.find("before"); it != c.end() && it->is_string()) {
                const std::string before = it->get<std::string>();
                at = std::find_if(o.children.begin(), o.children.end(),
                                  [&](const ObjectDesc& x) { return x.name == before; });
                if (at == o.children.end()) {
                    d.error(file, where + "/" + child->name + ": before",
                            "no child '" + before + "' of " + o.name + " to go before");
                    continue;
                }
            }
            // Looked up again because only now is the name settled: an entry without one takes the
            // name of its template's root.
            if (findChild(o, child->name, inherited, matches) || matches > 1) {
                d.error(file, where + "/" + child->name + ": template",
                        "the template already has a child '" + child->name +
                            "': name this one otherwise to add it, or leave out \"template\" "
                            "to change that one");
                continue;
            }
            // Inserting may move the siblings, so pointers into this list are out of date
            // afterwards; each turn of the loop looks up its own.
            o.children.insert(at, std::move(*child));
        }
    }

    // {"Card/Title": {keys}}: each path names an object under this one, which the keys
    // are laid over as over a template's child.
    void overrides(Keys& k, const Json& v, const std::string& where, int depth, ObjectDesc& o) {
        if (!v.is_object()) return k.error("override", "expected {\"Child/Path\": {keys...}}");
        for (auto& [path, keys] : v.items()) {
            // Followed afresh for each path, since laying keys over one object may rename it or
            // add children and move others.
            const PathEnd end = follow(o, path);
            if (!end.object)
                k.error("override", "'" + path + "' names nothing: " + end.why);
            else
                overlay(keys, where + "/" + path, depth + end.steps, *end.object);
        }
    }

    // ["Card/Next"]: each path names an object under this one, which goes with its
    // children.
    void removals(Keys& k, const Json& v, ObjectDesc& o) {
        if (!v.is_array()) return k.error("remove", "expected a list of paths, as [\"Card/Next\"]");
        // Paths go one at a time, each seeing what the earlier ones left. With ["Card",
        // "Card/Next"] the second names nothing any more and is reported.
        for (const Json& p : v) {
            if (!p.is_string()) {
                k.error("remove", "expected a path, as \"Card/Next\", not " + p.dump());
                continue;
            }
            const std::string path = p.get<std::string>();
            const PathEnd end = follow(o, path);
            if (!end.object) {
                k.error("remove", "'" + path + "' names nothing: " + end.why);
                continue;
            }
            auto& siblings = end.parent->children;
            // The object is an element of its parent's list, so the pointer difference is its
            // position there.
            siblings.erase(siblings.begin() + (end.object - siblings.data()));
        }
    }

    // An object's keys read over `o`, which holds a template's tree, an object already
    // there, or nothing yet.
    void read(Keys& k, const std::string& where, int depth, ObjectDesc& o) {
        // The caller must already have asked `k` for the keys it handles itself, such as "name",
        // because finish() at the end reports each one nobody asked for.
        k.string("tag", o.tag);
        k.boolean("active", o.active);
        k.vec3("position", o.position);
        k.number("rotation", o.rotation);
        if (auto* v = k.get("sprite")) sprite(*v, where, base(o.sprite));
        if (auto* v = k.get("animator")) animator(*v, where, base(o.animator));
        if (auto* v = k.get("body")) body(*v, where, base(o.body));
        // Colliders are the object's own outline: those given stand in for the base's.
        const Json* one = k.get("collider");
        const Json* list = k.get("colliders");
        // Either key drops the inherited outline, so an empty "colliders" list leaves the object
        // with none. When both are given, the single one comes first.
        if (one || list) o.colliders.clear();
        if (one) collider(*one, where + ": collider", o.colliders.emplace_back());
        if (list) {
            if (!list->is_array())
                k.error("colliders", "expected a list");
            else
                for (std::size_t i = 0; i < list->size(); ++i)
                    collider((*list)[i], where + ": colliders[" + std::to_string(i) + "]",
                             o.colliders.emplace_back());
        }
        if (auto* v = k.get("audio")) {
            // True keeps an inherited volume or starts at 1; false takes the sound component away
            // from an instance.
            if (v->is_boolean()) {
                if (v->get<bool>())
                    o.audio = o.audio.value_or(1.0f);
                else
                    o.audio.reset();
            } else if (v->is_object() && v->size() <= 1 &&
                       (v->empty() || (*v).contains("volume")) &&
                       (v->empty() || isFloat((*v)["volume"]))) {
                // An empty object comes here too and acts like true. A volume of 1.5 is reported
                // and the earlier one, or 1, is put back.
                const float before = o.audio.value_or(1.0f);
                o.audio = v->value("volume", before);
                if (*o.audio < 0 || *o.audio > 1) {
                    k.error("audio", "volume must lie between 0 and 1");
                    o.audio = before;
                }
            } else {
                k.error("audio", "expected true or {\"volume\": v}");
            }
        }
        if (auto* v = k.get("camera")) {
            Camera& c = base(o.camera);
            Keys ck(*v, d, file, where + ": camera");
            if (!v->is_object())
                ck.error("", "expected an object");
            else {
                // A height of 0 is below the range and is refused, keeping the earlier one.
                ck.number("halfHeight", c.halfHeight, 0.01f, 1000);
                ck.color("background", c.background);
                ck.finish();
            }
        }
        if (auto* v = k.get("ui")) ui(*v, where, base(o.ui));
        if (auto* v = k.get("particles")) particles(*v, where, base(o.particles));
        if (auto* v = k.get("behaviours")) {
            if (!v->is_array())
                k.error("behaviours", "expected a list");
            else {
                // One flag for each behaviour present before the list, shared by all its entries,
                // so an inherited one is taken at most once.
                std::vector<bool> matched(o.behaviours.size());
                for (auto& b : *v)
                    behaviour(b, where, o.behaviours, matched);
            }
        }
        // Comes after "behaviours", so it can reach one that this object has just added.
        if (auto* v = k.get("set")) set(k, *v, o);
        // Before children and override, so that what replaces a removed child may take its
        // name.
        if (auto* v = k.get("remove")) removals(k, *v, o);
        if (auto* v = k.get("children")) children(k, *v, where, depth, o);
        // Last, so that a path may reach a child this object added.
        if (auto* v = k.get("override")) overrides(k, *v, where, depth, o);
        // Has to stay last: a key read after it would already have been reported as unknown.
        k.finish();
    }

    // Keys laid over an object that is there already: a template's child or the object
    // an override names.
    void overlay(const Json& j, const std::string& where, int depth, ObjectDesc& o) {
        if (!j.is_object()) return d.error(file, where, "expected an object");
        // The limit is inclusive: depth 64 is still read and 65 is refused.
        if (depth > 64) return d.error(file, where, "objects nest deeper than 64 levels");
        Keys k(j, d, file, where);
        // Reported, but the remaining keys are still applied, so their problems show up in the
        // same run.
        if (k.get("template"))
            k.error("template", "an override changes an object that is there; it cannot start "
                                "it from a template");
        // An override may rename the object, and paths followed later have to use the new name.
        k.string("name", o.name);
        if (o.name.empty()) k.error("name", "missing");
        // Neither this method nor read() asks for "before", so the key is reported as unknown on
        // an object that is already there.
        read(k, where, depth, o);
    }

    // Builds a new object: the template's tree if one is named, then the name, then all other
    // keys. Gives nothing only for a value that is not an object or lies too deep; after other
    // problems the object is returned and `d` tells of them.
    std::optional<ObjectDesc> object(const Json& j, const std::string& parentWhere, int depth) {
        // Taken and cleared before any return, so the flag counts for this object alone and cannot
        // reach the next one.
        const bool added = std::exchange(placing, false);
        if (!j.is_object()) {
            d.error(file, parentWhere, "expected an object");
            return std::nullopt;
        }
        // Counts within one file: each template is parsed by its own parseObject call, which
        // starts at 0 again.
        if (depth > 64) {
            d.error(file, parentWhere, "objects nest deeper than 64 levels");
            return std::nullopt;
        }
        ObjectDesc o;
        std::string name, templateName;
        // Read straight from the JSON, because Keys needs the path for its messages and the path
        // needs the name.
        if (auto it = j.find("name"); it != j.end() && it->is_string())
            name = it->get<std::string>();
        // An instance of a template: its tree, with this object's keys laid over it.
        if (auto it = j.find("template"); it != j.end() && it->is_string())
            templateName = it->get<std::string>();
        // May parse another file before it returns. Null stands for an unknown name as well as for
        // a template that failed to load.
        const Template* t = templateName.empty() ? nullptr : templates(templateName);
        // A copy of the whole tree, so the keys laid over it do not reach the shared template or
        // its other instances.
        if (t) o = t->root;
        if (!name.empty()) o.name = name;
        // Problems inside an instance are shown at the name it goes by, its template's too.
        const std::string shown = o.name.empty() ? "(unnamed)" : o.name;
        // Play under Menu is shown as "Menu/Play"; a root has just its own name.
        const std::string where = parentWhere.empty() ? shown : parentWhere + "/" + shown;
        Keys k(j, d, file, where);
        // Read a second time through Keys, which reports a value of the wrong type and marks the
        // key as used.
        k.string("template", templateName);
        // A template that exists but failed to load has said why already.
        if (!templateName.empty() && !t && !content.hasTemplateFile(templateName))
            k.error("template", "no template named '" + templateName + "' in content/templates");
        if (name.empty() && templateName.empty()) k.error("name", "missing");
        // The value is known already; asking only marks the key as used for finish().
        k.get("name");
        // Asked for on every object, so a misplaced "before" gets its own message and not "unknown
        // key".
        if (const Json* before = k.get("before"); before && !before->is_string())
            k.error("before", "expected the name of a child");
        else if (before && !added)
            k.error("before", "only a child added to a template's children says where it goes");
        read(k, where, depth, o);
        return o;
    }
};

} // namespace

std::optional<ObjectDesc> Content::parseObject(const Json& j, const Registry& registry,
                                               const Content& content,
                                               const TemplateLookup& templates,
                                               const std::string& file, const std::string& where,
                                               Diagnostics& d) {
    // The values follow the order of Parser's members. `placing` keeps its default of false, so a
    // root object that says "before" is refused.
    Parser p{registry, content, templates, d, file};
    return p.object(j, where, 0);
}

} // namespace hp
