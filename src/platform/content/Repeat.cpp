/*
 * Expands a repeat, a JSON object whose "repeat" key names a registered list, into one filled-in
 * copy of its model per list entry. Both expanders, children and field, first call copies to
 * gather the named values of each copy, then run a fresh Filler over the model to replace "{name}"
 * placeholders. children also shifts rects along a grid and leaves out objects that run off the
 * parent, while field returns just the filled items. Mistakes are reported through Keys or d_ and
 * work goes on where it can, so one pass can report several.
 */
#include "platform/content/Repeat.h"

#include "platform/base/JsonNumbers.h"
#include "platform/content/ContentKeys.h"
#include "platform/objects/Registry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace hp {

namespace {

// What one copy is filled in with, by name.
using Values = std::vector<std::pair<std::string, Json>>;

// ASCII or locale letters count, as std::isalpha decides. The casts to unsigned char matter
// because a negative char passed to these functions is undefined behaviour.
bool isName(std::string_view s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

std::string valueNames(const Values& values) {
    std::vector<std::string> names;
    for (auto& entry : values)
        names.push_back("{" + entry.first + "}");
    return joined(names);
}

// Fills one copy; the first "{name}" it has no value for is kept to be reported.
class Filler {
  public:
    // Only a reference to the values is kept, so they must outlive the Filler.
    explicit Filler(const Values& values) : values_(values) {}

    // Walks the JSON recursively and builds a new value, leaving the model untouched for the next
    // copy. Numbers, booleans and null come back as they are.
    Json fill(const Json& j) {
        if (j.is_string()) return fillString(j.get_ref<const std::string&>());
        if (j.is_array()) {
            Json out = Json::array();
            for (const Json& v : j)
                out.push_back(fill(v));
            return out;
        }
        if (j.is_object()) {
            Json out = Json::object();
            for (auto& [key, v] : j.items())
                out[fillText(key)] = fill(v);
            return out;
        }
        return j;
    }

    const std::string& unknown() const { return unknown_; }

  private:
    // The first match wins. copies puts the list's own values ahead of the "with" values, so on a
    // shared name the list's value is used.
    const Json* find(std::string_view name) const {
        for (auto& [n, v] : values_)
            if (n == name) return &v;
        return nullptr;
    }

    Json fillString(const std::string& s) {
        // A string that is one placeholder and nothing else takes the value with its JSON type:
        // with level = 3, "{level}" becomes the number 3 while "Level {level}" becomes the text
        // "Level 3". The first brace after the opening one must be the last character, so "{a}{b}"
        // is treated as text.
        if (s.size() > 2 && s.front() == '{' && s.back() == '}' &&
            s.find_first_of("{}", 1) == s.size() - 1)
            if (const Json* v = find(std::string_view(s).substr(1, s.size() - 2))) return *v;
        return fillText(s);
    }

    std::string fillText(const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size();) {
            // Without a closing brace the name stays empty, isName refuses it and the brace is
            // copied as plain text.
            const std::size_t end = s[i] == '{' ? s.find('}', i + 1) : std::string::npos;
            const std::string_view name = end == std::string::npos
                                              ? std::string_view()
                                              : std::string_view(s).substr(i + 1, end - i - 1);
            // Braces around anything but a name are the text's own.
            if (isName(name)) {
                if (const Json* v = find(name)) {
                    // Strings are added without quotes; dump() would put them in. The inserted
                    // text is not scanned again, so braces inside a value stay as they are.
                    out += v->is_string() ? v->get<std::string>() : v->dump();
                    i = end + 1;
                    continue;
                }
                if (unknown_.empty()) unknown_ = name;
            }
            // Only one character is passed over, so a placeholder right after a stray brace is
            // still found: in "{{level}" the first try sees the name "{level", copies one brace,
            // and then fills "{level}".
            out += s[i++];
        }
        return out;
    }

    const Values& values_;
    std::string unknown_;
};

// The copies of a repeat: its list's values per entry, and each "with" list's entry at
// that place. Nothing when the repeat itself is wrong (said to `k`); `complete` false when a
// "with" list falls short, said too, so the copies past it are not blamed for lacking it.
std::optional<std::vector<Values>> copies(Keys& k, const Registry& registry, int sceneCount,
                                          bool& complete) {
    complete = true;
    std::string name;
    k.string("repeat", name);
    const Registry::Series* series = registry.findSeries(name);
    if (!series) {
        k.error("repeat", "no list named '" + name + "' to repeat over (there are: " +
                              joined(registry.seriesNames()) + ")");
        return std::nullopt;
    }
    const std::vector<Registry::SeriesEntry> entries = (*series)(sceneCount);
    std::vector<Values> out(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (auto& [n, v] : entries[i])
            out[i].emplace_back(n, std::visit([](const auto& x) { return Json(x); }, v));
    // Each "with" list is matched to the entries by position.
    const Json* with = k.get("with");
    if (!with) return out;
    if (!with->is_object()) {
        k.error("with", "expected {\"name\": [one value per copy, ...]}");
        return std::nullopt;
    }
    // Returning is put off until the loop ends, so that all bad "with" keys are reported together.
    bool ok = true;
    for (auto& [key, list] : with->items()) {
        if (!isName(key)) {
            k.error("with." + key, "a value's name is a letter, then letters, digits or _");
            ok = false;
        } else if (!list.is_array()) {
            k.error("with." + key, "expected a list, one value per copy");
            // A list longer than the entries is accepted and its extra values go unused. With 2
            // values for 3 entries, the message names entry 3 as the first one without a value.
            ok = false;
        } else if (list.size() < out.size()) {
            k.error("with." + key, std::to_string(list.size()) + " values for the " +
                                       std::to_string(out.size()) + " entries of '" + name +
                                       "': entry " + std::to_string(list.size() + 1) + " has no " +
                                       key + " left");
            complete = false;
        }
        if (list.is_array())
            for (std::size_t i = 0; i < out.size() && i < list.size(); ++i)
                out[i].emplace_back(key, list[i]);
    }
    if (!ok) return std::nullopt;
    return out;
}

// "205" for 205.0: reference pixels as the designer writes them.
std::string number(float v) {
    const long whole = std::lround(v);
    // 12.5 rounds to 13, which differs from it, so it is written by dump() as 12.5.
    return static_cast<float>(whole) == v ? std::to_string(whole) : Json(v).dump();
}

std::string rectText(const Json& r) {
    return "[" + number(asFloat(r[0])) + ", " + number(asFloat(r[1])) + ", " +
           number(asFloat(r[2])) + ", " + number(asFloat(r[3])) + "]";
}

} // namespace

bool Repeats::isRepeat(const Json& value) {
    return value.is_object() && value.contains("repeat");
}

bool Repeats::holdsRepeat(const Json& list) {
    return list.is_array() && std::any_of(list.begin(), list.end(), isRepeat);
}

// Returns the list with its repeats replaced, at their own place, by their copies; other entries
// keep their order. The rects it checks are taken relative to the parent, and a null parent turns
// the bounds check off.
Json Repeats::children(const Json& list, const std::string& where, const Rect* parent) const {
    if (!holdsRepeat(list)) return list;
    Json out = Json::array();
    for (const Json& entry : list) {
        if (!isRepeat(entry)) {
            out.push_back(entry);
            continue;
        }
        Keys k(entry, d_, file_, where + ": repeat");
        bool complete = true;
        auto each = copies(k, registry_, sceneCount_, complete);
        int columns = 0;
        Vec2 spacing;
        k.integer("columns", columns);
        k.vec2("spacing", spacing);
        const Json* objects = k.get("objects");
        k.finish();
        if (columns < 0) k.error("columns", "must not be negative (0: all in one row)");
        if (!objects || !objects->is_array())
            k.error("objects", "expected the list of objects laid out per entry");
        // Tested only after the other keys have been read and checked, so a bad list name doesn't
        // hide a bad "columns". Only this repeat is skipped; the rest of the list is still
        // expanded.
        if (!each || !objects || !objects->is_array() || columns < 0) continue;
        const bool laidOut = spacing.x != 0 || spacing.y != 0;
        // A mistake in a model is said once, not once per copy.
        std::set<std::string> said;
        for (std::size_t i = 0; i < each->size(); ++i) {
            // Copies fill rows from left to right. With 3 columns and spacing [100, 50], copy
            // index 4 lands in column 1, row 1 and moves by 100 and 50. With 0 columns the row
            // stays 0, so only spacing.x has an effect.
            const std::size_t column = columns > 0 ? i % static_cast<std::size_t>(columns) : i;
            const std::size_t row = columns > 0 ? i / static_cast<std::size_t>(columns) : 0;
            const float dx = spacing.x * static_cast<float>(column);
            const float dy = spacing.y * static_cast<float>(row);
            for (const Json& model : *objects) {
                Filler filler((*each)[i]);
                Json copy = filler.fill(model);
                const std::string name = copy.is_object() && copy.value("name", Json()).is_string()
                                             ? copy["name"].get<std::string>()
                                             : std::string("(unnamed)");
                const std::string at = where + "/" + name;
                // When a "with" list fell short, the later copies lack that value for a reason
                // already reported, so their unfilled names are not reported again.
                if (!filler.unknown().empty() && complete && said.insert("unknown").second)
                    d_.error(file_, at,
                             "'{" + filler.unknown() + "}' is no value of this repeat (it has " +
                                 valueNames((*each)[i]) + ")");
                // Points into copy, so the shift below changes the copy itself. It must not be
                // used after copy is moved into the output.
                Json* rect = nullptr;
                if (copy.is_object() && copy.contains("ui") && copy["ui"].is_object() &&
                    copy["ui"].contains("rect"))
                    rect = &copy["ui"]["rect"];
                // A malformed rect is the object schema's to report.
                if (rect && (!rect->is_array() || rect->size() != 4 ||
                             !std::all_of(rect->begin(), rect->end(),
                                          [](const Json& v) { return isFloat(v); })))
                    rect = nullptr;
                if (laidOut && !rect) {
                    if (said.insert("rect").second)
                        d_.error(file_, at + ": ui.rect",
                                 "a laid-out object gives its own [x, y, width, height]");
                    continue;
                }
                if (rect) {
                    (*rect)[0] = asFloat((*rect)[0]) + dx;
                    (*rect)[1] = asFloat((*rect)[1]) + dy;
                    const Rect r{asFloat((*rect)[0]), asFloat((*rect)[1]), asFloat((*rect)[2]),
                                 asFloat((*rect)[3])};
                    // A parent without a size (a canvas that fills the screen) bounds nothing.
                    const bool sized = parent && parent->w > 0 && parent->h > 0;
                    // Touching the edge is allowed: in a parent 300 wide, a rect at x 200 with
                    // width 100 ends at 300 and stays. The check also covers repeats without
                    // spacing, and each object that fails is reported, with its copy number
                    // counted from 1.
                    if (sized &&
                        (r.x < 0 || r.y < 0 || r.x + r.w > parent->w || r.y + r.h > parent->h)) {
                        d_.error(file_, at + ": ui.rect",
                                 "copy " + std::to_string(i + 1) + " at " + rectText(*rect) +
                                     " runs off its parent, " + number(parent->w) + "x" +
                                     number(parent->h) +
                                     ": give it more columns, less spacing or fewer entries");
                        continue;
                    }
                }
                out.push_back(std::move(copy));
            }
        }
    }
    return out;
}

// Expands a repeat used as a field's value into a plain array; a value that is no repeat is
// returned unchanged. No rects are involved here.
Json Repeats::field(const Json& value, const std::string& where) const {
    if (!isRepeat(value)) return value;
    Keys k(value, d_, file_, where);
    bool complete = true;
    auto each = copies(k, registry_, sceneCount_, complete);
    const Json* item = k.get("item");
    k.finish();
    if (!item) k.error("item", "missing: the list's entry, as \"Canvas/Level{level}\"");
    Json out = Json::array();
    // Stricter than children: a "with" list that falls short gives an empty array, not partly
    // filled items.
    if (!each || !item || !complete) return out;
    for (const Values& values : *each) {
        Filler filler(values);
        out.push_back(filler.fill(*item));
        if (!filler.unknown().empty()) {
            k.error("item", "'{" + filler.unknown() + "}' is no value of this repeat");
            // One unknown name discards the items already built. Stopping at the first also keeps
            // the same mistake from being reported for each copy.
            return Json::array();
        }
    }
    return out;
}

} // namespace hp
