/*
 * Reads a JSON list of timed input events and plays it into the engine's input. Loading reads the
 * file and hands its text to parsing, which checks each event, collects problems in the
 * diagnostics and yields a script only if it added none. The events are then sorted by time, and
 * applying relies on that order: it moves a cursor forward through them, so each event is played
 * at most once and the real time passed in should not go backwards.
 */
#include "platform/engine/Script.h"

#include "platform/base/Files.h"
#include "platform/base/JsonNumbers.h"
#include "platform/base/Log.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"

#include <algorithm>

namespace hp {

std::optional<Script> Script::parse(const std::string& text, const std::string& file,
                                    Diagnostics& d) {
    const auto j = Content::parseJson(text, file, d);
    if (!j) return std::nullopt;
    if (!j->is_array()) {
        d.error(file, "", "expected a list of events");
        return std::nullopt;
    }
    Script script;
    static const std::pair<const char*, Event::Kind> kinds[] = {
        {"press", Event::Kind::Press}, {"release", Event::Kind::Release},
        {"click", Event::Kind::Click}, {"keyDown", Event::Kind::KeyDown},
        {"keyUp", Event::Kind::KeyUp}, {"tap", Event::Kind::Tap}};
    // The diagnostics may already hold problems from elsewhere, so only growth past this count
    // rejects the script. A bad event does not stop the loop, so later ones are reported too.
    const std::size_t before = d.size();
    for (std::size_t i = 0; i < j->size(); ++i) {
        const Json& e = (*j)[i];
        const std::string where = "event " + std::to_string(i);
        if (!e.is_object() || !e.contains("at") || !isFloat(e["at"]) || e["at"].get<double>() < 0) {
            d.error(file, where,
                    "expected {\"at\": seconds, "
                    "\"press\"|\"release\"|\"click\"|\"keyDown\"|\"keyUp\"|\"tap\": ...}");
            continue;
        }
        Event ev{Event::Kind::Press, e["at"].get<double>(), {}, {}};
        // Counts recognised action keys: "at" alone gives 0 and "press" with "release" gives 2,
        // both refused below. An unknown key is not counted, so a misspelt action is reported
        // twice.
        int actions = 0;
        for (auto& item : e.items()) {
            const std::string key = item.key();
            const Json& value = item.value();
            if (key == "at") continue;
            auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                     [&](auto& k) { return key == k.first; });
            if (kind == std::end(kinds)) {
                d.error(file, where, "unknown key '" + key + "'");
                continue;
            }
            ++actions;
            ev.kind = kind->second;
            if (ev.kind == Event::Kind::Tap) {
                if (!readVec2(value, ev.point))
                    d.error(file, where, "tap expects [x, y] in reference pixels");
            } else if (!value.is_string() || value.get<std::string>().empty()) {
                d.error(file, where, key + " expects a button path or key name");
            } else {
                ev.target = value.get<std::string>();
            }
        }
        if (actions != 1) d.error(file, where, "needs exactly one action");
        script.events_.push_back(ev);
    }
    if (d.size() != before) return std::nullopt;
    // Stable, so events with equal times keep their order in the file: a press and a release both
    // at 2.0 play as listed.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](auto& a, auto& b) { return a.at < b.at; });
    return script;
}

std::optional<Script> Script::load(const std::string& path, Diagnostics& d) {
    const FileRead read = readFileChecked(path);
    if (read.status != FileRead::Status::Ok) {
        d.error(path, "", cannotRead(read.reason));
        return std::nullopt;
    }
    return parse(read.text, path, d);
}

void Script::apply(Engine& engine, double realTime) {
    // The tolerance absorbs rounding in a summed clock: an event at 1.0 still plays when the time
    // reads 0.9999999995.
    while (next_ < events_.size() && events_[next_].at <= realTime + 1e-9) {
        const Event& e = events_[next_++];
        Input& input = engine.input();
        switch (e.kind) {
        case Event::Kind::KeyDown:
            input.keyDown(e.target);
            continue;
        case Event::Kind::KeyUp:
            input.keyUp(e.target);
            continue;
        case Event::Kind::Tap:
            input.pointerDown(99, e.point);
            input.pointerUp(99, e.point);
            continue;
        default:
            break;
        }
        // The path is looked up when the event falls due, in the scene open then. The cursor has
        // already moved on, so an event whose button is not found is dropped with a warning, not
        // retried.
        GameObject* button = engine.scene() ? engine.scene()->findPath(e.target) : nullptr;
        if (!button) {
            Log::warning("script: no button '" + e.target + "' in scene " +
                         std::to_string(engine.sceneIndex()));
            continue;
        }
        if (e.kind == Event::Kind::Press)
            input.press(*button);
        else if (e.kind == Event::Kind::Release)
            input.release(*button, true);
        else
            input.click(*button);
    }
}

} // namespace hp
