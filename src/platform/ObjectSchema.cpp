/*
 * Reads one JSON object, with its children, into an ObjectDesc. parseObject sets up a Parser and
 * calls object, which copies the named template if there is one, lays the object's own keys over
 * it, hands each section to its own method and calls itself for the children. Problems go to the
 * shared Diagnostics and parsing carries on where it can, so one pass can report several. A
 * returned description may therefore still hold faulty values, and callers have to look at the
 * diagnostics too.
 */
#include "platform/Content.h"

#include "platform/ContentKeys.h"
#include "platform/JsonNumbers.h"
#include "platform/Registry.h"

#include <algorithm>
#include <cmath>

// The object schema: what a scene or template object may say, checked for shape as it
// is parsed. References are resolved later, when an object is built into a scene.

namespace hp {

namespace {

// Holds references only, apart from the file name, so it must not outlive the call that made it.
// parseObject fills the members by position: keep their order in step with it.
struct Parser {
    const Registry& registry;
    const Content& content;
    const Content::TemplateLookup& templates;
    Diagnostics& d;
    std::string file;

    // An empty name means no picture and is no error.
    void art(Keys& k, const std::string& key, const std::string& name) {
        if (!name.empty() && !content.hasArt(name))
            k.error(key, "no picture named '" + name + "' in content/art");
    }

    // Writes into the sprite it is given, which may already carry a template's values; keys that
    // are left out keep them.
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

    // States are kept in the order of the list. A state that is no object is skipped; one with a
    // faulty key is reported and still added.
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
                            // A condition with any other value is reported and left out, while the
                            // rest of the state stands.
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

    // The caller passes a fresh BodyDesc, so a key left out here gets the default of the type, not
    // the template's value.
    void body(const Json& j, const std::string& where, BodyDesc& b) {
        Keys k(j, d, file, where + ": body");
        if (!j.is_object()) return k.error("", "expected an object");
        static const std::pair<const char*, BodyType> types[] = {{"dynamic", BodyType::Dynamic},
                                                                 {"kinematic", BodyType::Kinematic},
                                                                 {"static", BodyType::Static}};
        k.choice("type", types, b.type);
        k.number("mass", b.mass, 0.001f, 1e6f);
        k.number("gravityScale", b.gravityScale, -100, 100);
        k.boolean("fixedRotation", b.fixedRotation);
        k.finish();
    }

    // Serves both "collider" and "colliders", so the caller passes the full label in where, unlike
    // the other sections, which add their own.
    void collider(const Json& j, const std::string& where, ColliderDesc& c) {
        Keys k(j, d, file, where);
        if (!j.is_object()) return k.error("", "expected an object");
        k.vec2("size", c.size, 0, kMaxWorldSize);
        // The range above lets 0 through, so a size of [2, 0] is caught only here.
        if (c.size.x <= 0 || c.size.y <= 0) k.error("size", "must be above 0 in both directions");
        k.vec2("offset", c.offset);
        k.boolean("trigger", c.trigger);
        k.boolean("enabled", c.enabled);
        k.finish();
    }

    // Reads one list of button calls. An entry that is no object or names no call is dropped; one
    // with other mistakes is reported and still added. The target stays a name and is not looked
    // up here.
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
            // Without "arg" the argument stays null, which the checks below read as no argument;
            // an explicit null counts the same.
            if (const Json* arg = ck.get("arg")) call.arg = *arg;
            ck.finish();
            if (call.target.empty())
                ck.error("target", "missing: the object whose behaviour is called");
            if (name.empty()) {
                ck.error("call", "missing: \"Behaviour.Method\", \"Method\" or \"SetActive\"");
                continue;
            }
            // Splits at the first dot: "Door.Open" gives behaviour "Door" and method "Open", while
            // a plain "Open" leaves the behaviour empty.
            const auto dot = name.find('.');
            if (dot != std::string::npos) {
                call.behaviour = name.substr(0, dot);
                call.method = name.substr(dot + 1);
            } else {
                call.method = name;
            }
            // Three cases: SetActive on the object itself, a method of a named behaviour, which
            // the registry can check, and a bare method name. For the last the class is not known
            // at this point, so only the kind of argument is checked.
            if (call.method == "SetActive" && call.behaviour.empty()) {
                if (!call.arg.is_boolean()) ck.error("arg", "SetActive needs true or false");
            } else if (!call.behaviour.empty()) {
                // An unknown behaviour leaves m null as well, so info has to be tested first or
                // the message would blame the method.
                const ClassInfo* info = registry.find(call.behaviour);
                const MethodInfo* m = info ? info->method(call.method) : nullptr;
                if (!info)
                    ck.error("call", "unknown behaviour '" + call.behaviour + "'");
                else if (!m && call.method == "SetEnabled") {
                    // Reached only when the class has no method called SetEnabled; one of its own
                    // takes precedence and is checked like any other method.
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
                ck.error("arg", "expected a whole number");
            }
            out.push_back(std::move(call));
        }
    }

    void ui(const Json& j, const std::string& where, UiDesc& u) {
        Keys k(j, d, file, where + ": ui");
        if (!j.is_object()) return k.error("", "expected an object");
        UiElement& e = u.element;
        static const std::pair<const char*, UiKind> kinds[] = {{"canvas", UiKind::Canvas},
                                                               {"panel", UiKind::Panel},
                                                               {"text", UiKind::Text},
                                                               {"image", UiKind::Image},
                                                               {"button", UiKind::Button}};
        // Set before the key is read, so an element without "type" is a panel.
        e.kind = UiKind::Panel;
        k.choice("type", kinds, e.kind);
        if (auto* r = k.get("rect")) {
            // The shape is checked before the range: the indexing and asFloat below rely on
            // exactly four numbers. A rect that fails either check leaves e.rect untouched.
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
        // Reported only; the value stays in the element. The same goes for "fill" below, where 0
        // and 1 are both allowed.
        if (e.slice < 0) k.error("slice", "must not be negative");
        k.boolean("stretch", e.stretch);
        k.boolean("blocksTouches", e.blocksTouches);
        k.string("text", e.text);
        k.string("context", e.context);
        k.number("fontSize", e.fontSize, 1, 400);
        k.color("textColor", e.textColor);
        static const std::pair<const char*, TextAlign> aligns[] = {
            {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
        // Text is centred unless "align" says otherwise.
        e.align = TextAlign::Center;
        k.choice("align", aligns, e.align);
        k.number("fill", e.fillAmount);
        if (e.fillAmount < 0 || e.fillAmount > 1) k.error("fill", "must lie between 0 and 1");
        k.integer("order", e.order, -kMaxOrder, kMaxOrder);
        // One entry that is no string rejects the whole list. The names are not checked against
        // known keys; Input::keyDown compares them letter for letter, so a misspelt one never
        // matches.
        if (auto* keys = k.get("keys")) {
            if (!keys->is_array() ||
                !std::all_of(keys->begin(), keys->end(), [](auto& v) { return v.is_string(); }))
                k.error("keys", "expected a list of key names");
            else
                for (auto& key : *keys)
                    e.keys.push_back(key.get<std::string>());
        }
        calls(k, "onClick", u.onClick, where);
        calls(k, "onPress", u.onPress, where);
        calls(k, "onRelease", u.onRelease, where);
        k.finish();
    }

    // Starts from a fresh burst: an instance that gives only {"count": 40} takes the default speed
    // and size, not those of its template.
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

    // Appends one behaviour. Only the field names are checked, against the class in the registry;
    // the values are kept as raw JSON.
    void behaviour(const Json& j, const std::string& where, std::vector<BehaviourDesc>& out) {
        // contains has to come before j["type"], because reading an absent key of a const object
        // with [] is not allowed.
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return d.error(file, where + ": behaviours",
                           "expected {\"type\": \"Name\", fields...}");
        BehaviourDesc b;
        b.type = j["type"].get<std::string>();
        b.info = registry.find(b.type);
        const std::string bwhere = where + ": " + b.type;
        // Returns before anything is added, so every entry added here has a non-null info. The
        // "set" section in object relies on that.
        if (!b.info) return d.error(file, bwhere, "unknown behaviour '" + b.type + "'");
        for (auto& [key, value] : j.items()) {
            if (key == "type") continue;
            // Handled before the field lookup, so "enabled" always means the behaviour's own
            // switch here, even if its class has a field of that name.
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
            b.fields[key] = value;
        }
        out.push_back(std::move(b));
    }

    // Returns nothing only for a value that is no object or lies too deep. The order of the steps
    // matters: template first, then the object's own keys, then "set", which needs the finished
    // list of behaviours.
    std::optional<ObjectDesc> object(const Json& j, const std::string& parentWhere, int depth) {
        if (!j.is_object()) {
            d.error(file, parentWhere, "expected an object");
            return std::nullopt;
        }
        // Bounds the recursion. The outermost object has depth 0, so depth 64 is still read and 65
        // is refused. Levels that come from a template's copied tree are not counted.
        if (depth > 64) {
            d.error(file, parentWhere, "objects nest deeper than 64 levels");
            return std::nullopt;
        }
        ObjectDesc o;
        std::string name;
        if (auto it = j.find("name"); it != j.end() && it->is_string())
            name = it->get<std::string>();
        // The path used in messages: a nameless child of "Door" in "Level" becomes
        // "Level/Door/(unnamed)". It needs the name before Keys exists, which is why the name is
        // taken straight from the JSON above.
        const std::string where = parentWhere.empty()
                                      ? (name.empty() ? "(unnamed)" : name)
                                      : parentWhere + "/" + (name.empty() ? "(unnamed)" : name);
        Keys k(j, d, file, where);

        // An instance of a template: its tree, with this object's keys laid over it.
        std::string templateName;
        k.string("template", templateName);
        if (!templateName.empty()) {
            const Template* t = templates(templateName);
            // A template that exists but failed to load has said why already.
            if (t)
                o = t->root;
            else if (!content.hasTemplateFile(templateName))
                k.error("template",
                        "no template named '" + templateName + "' in content/templates");
        }
        // An instance may go without a name and then keeps the one from its template.
        if (name.empty() && templateName.empty()) k.error("name", "missing");
        if (!name.empty()) o.name = name;
        k.get("name");
        k.string("tag", o.tag);
        k.boolean("active", o.active);
        k.vec3("position", o.position);
        k.number("rotation", o.rotation);
        // Starts from the template's sprite if there is one, so an instance can change the tint
        // alone. value_or makes a copy before emplace destroys the old sprite.
        if (auto* v = k.get("sprite"))
            sprite(*v, where, o.sprite.emplace(o.sprite.value_or(Sprite{})));
        // From here on emplace() starts afresh: an animator, body, camera, ui or particles section
        // replaces the template's as a whole instead of merging with it.
        if (auto* v = k.get("animator")) animator(*v, where, o.animator.emplace());
        if (auto* v = k.get("body")) body(*v, where, o.body.emplace());
        // Colliders add up. A template with one collider, plus "collider" and two entries in
        // "colliders" here, gives four.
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
                // false changes nothing, so a volume taken from the template stays.
                if (v->get<bool>()) o.audio = 1.0f;
            } else if (v->is_object() && v->size() <= 1 &&
                       (v->empty() || (*v).contains("volume")) &&
                       (v->empty() || isFloat((*v)["volume"]))) {
                o.audio = v->value("volume", 1.0f);
                if (*o.audio < 0 || *o.audio > 1) {
                    k.error("audio", "volume must lie between 0 and 1");
                    // Falls back to full volume, so o.audio stays within 0 to 1 even after an
                    // error.
                    o.audio = 1.0f;
                }
            } else {
                k.error("audio", "expected true or {\"volume\": v}");
            }
        }
        if (auto* v = k.get("camera")) {
            // Created before the shape check, so the object has a camera even when the section is
            // faulty.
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
        // Added after the template's behaviours; the same type may appear more than once.
        if (auto* v = k.get("behaviours")) {
            if (!v->is_array())
                k.error("behaviours", "expected a list");
            else
                for (auto& b : *v)
                    behaviour(b, where, o.behaviours);
        }
        if (auto* v = k.get("set")) {
            // Field values laid over the template's behaviours: {"Type": {"field": value}}.
            if (!v->is_object())
                k.error("set", "expected {\"Behaviour\": {\"field\": value}}");
            else
                for (auto& [type, fields] : v->items()) {
                    const std::string wanted = type;
                    // Finds the first behaviour of that type; "set" does not reach later ones of
                    // the same type. Those listed under "behaviours" in this same object can be
                    // found too.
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
                        // Unlike in behaviour, an "enabled" that is not true or false goes on to
                        // the field lookup and is reported there unless the class has such a
                        // field.
                        if (key == "enabled" && value.is_boolean())
                            it->enabled = value.get<bool>();
                        else if (!it->info->field(key))
                            k.error("set." + type + "." + key, "unknown field of " + type);
                        else
                            it->fields[key] = value;
                    }
                }
        }
        // Children follow those of the template. One that cannot be read is left out and its
        // siblings are still parsed.
        if (auto* v = k.get("children")) {
            if (!v->is_array())
                k.error("children", "expected a list");
            else
                for (auto& c : *v)
                    if (auto child = object(c, where, depth + 1))
                        o.children.push_back(std::move(*child));
        }
        // Has to stay behind the last key asked for, the children included.
        k.finish();
        return o;
    }
};

} // namespace

// An empty where makes the object's own name the start of the path in messages; otherwise the name
// is added to it after a slash.
std::optional<ObjectDesc> Content::parseObject(const Json& j, const Registry& registry,
                                               const Content& content,
                                               const TemplateLookup& templates,
                                               const std::string& file, const std::string& where,
                                               Diagnostics& d) {
    Parser p{registry, content, templates, d, file};
    return p.object(j, where, 0);
}

} // namespace hp
