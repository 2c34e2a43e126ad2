#pragma once

// Scene pieces shared by the player tests: the player object as the levels carry it, and
// the on-screen controls wired to whichever movement behaviour it has.

#include "TestWorld.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Services.h"

#include <algorithm>
#include <string>

namespace player_test {

// behaviours: the JSON list's items; extra: more keys of the object (position ...).
inline std::string playerObject(const std::string& behaviours, const std::string& extra = "",
                                float mass = 1) {
    return R"({"name": "Player", "tag": "Player", "body": {"type": "dynamic", "mass": )" +
           std::to_string(mass) + R"(}, "collider": {"size": [1, 2]}, "animator": {}, "audio": true,
               "sprite": {"size": [1, 2]}, )" +
           (extra.empty() ? "" : extra + ", ") + R"("behaviours": [)" + behaviours + "]}";
}

// Forward, Jump and Duck buttons calling `movement`'s operations on the player.
inline std::string controls(const std::string& movement) {
    auto call = [&](const std::string& method) {
        return R"([{"target": "Player", "call": ")" + movement + "." + method + R"("}])";
    };
    return R"({"name": "Controls", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720]}, "children": [
        {"name": "Forward", "ui": {"type": "button", "rect": [1000, 500, 200, 200],
         "onPress": )" +
           call("ForwardPressed") + R"(, "onRelease": )" + call("ForwardReleased") + R"(}},
        {"name": "Jump", "ui": {"type": "button", "rect": [0, 500, 200, 200],
         "onPress": )" +
           call("JumpPressed") + R"(}},
        {"name": "Duck", "ui": {"type": "button", "rect": [250, 500, 200, 200],
         "onPress": )" +
           call("DuckPressed") + R"(, "onRelease": )" + call("DuckReleased") + R"(}}]})";
}

inline long timesPlayed(hp::Engine& engine, const std::string& sound) {
    const auto& played = engine.services().audio().played();
    return std::count(played.begin(), played.end(), sound);
}

// Runs frames until the next physics step has happened.
inline void untilNextStep(testing_support::TestWorld& w) {
    const auto steps = w.engine().physicsSteps();
    while (w.engine().physicsSteps() == steps)
        w.frames(1);
}

} // namespace player_test
