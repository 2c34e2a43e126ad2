#pragma once

// Scene pieces shared by the player tests: the player object as the levels carry it, and
// the on-screen controls wired to whichever movement behaviour it has.

#include "TestWorld.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/objects/GameObject.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace hp {
// Readable failures for the engine's small value types.
inline void PrintTo(Vec2 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(Vec3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
} // namespace hp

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

// A level around the player: a health bar and game-over panel on the "Canvas", whose
// PauseMenu shows LevelEndPanel, and one trigger object off to the side per tag the
// contact handler knows, named after its tag. touch() brings one onto the player.
struct Level {
    testing_support::TestWorld w;

    static constexpr const char* kThings[] = {"Obstacle", "Enemy", "KillPlatform",
                                              "Health",   "Coin",  "LevelEnd"};

    static std::string defaultBehaviours() {
        return R"({"type": "PlayerMovement", "speed": 0.1},
                  {"type": "PlayerHealth", "HealthBar": "Canvas/HealthBar", "gameover": "Canvas/GameOverPanel"},
                  {"type": "Shulo_Trigger", "particleSystem": "Sparkle"})";
    }

    // canvas: false leaves the level without its "Canvas" object.
    explicit Level(const std::string& behaviours = defaultBehaviours(),
                   const std::string& more = "", bool canvas = true,
                   const std::string& player = "") {
        w.settings().gravity = {0, 0};
        w.addTemplate("Sparkle", R"({"name": "Sparkle", "particles": {"count": 5}})");
        std::string scene = "[" + (player.empty() ? playerObject(behaviours) : player);
        float x = 20;
        for (const char* tag : kThings) {
            scene += R"(, {"name": ")" + std::string(tag) + R"(", "tag": ")" + tag +
                     R"(", "position": [)" + std::to_string(x) +
                     R"(, 0], "collider": {"size": [1, 1], "trigger": true}})";
            x += 5;
        }
        if (canvas)
            scene +=
                R"(, {"name": "Canvas", "tag": "Canvas", "ui": {"type": "canvas", "rect": [0, 0, 1280, 720]},
                 "behaviours": [{"type": "PauseMenu", "levelEnd": "Canvas/LevelEndPanel"}],
                 "children": [
                   {"name": "HealthBar", "ui": {"type": "image", "rect": [20, 20, 300, 30], "fill": 1}},
                   {"name": "GameOverPanel", "active": false, "ui": {"type": "panel", "rect": [0, 0, 1280, 720]}},
                   {"name": "LevelEndPanel", "active": false, "ui": {"type": "panel", "rect": [0, 0, 1280, 720]}}]})";
        scene += more + "]";
        w.addScene(scene);
        w.start();
        w.frames(1);
    }

    hp::GameObject& player() { return w.object("Player"); }
    hp::GameObject& thing(const std::string& name) { return w.object(name); }
    bool gone(const std::string& name) { return w.tryObject(name) == nullptr; }

    // offset: where on the player, from its centre.
    void touch(const std::string& name, hp::Vec2 offset = {}) {
        thing(name).setPosition(player().position().xy() + offset);
        untilNextStep(w);
    }
    void leave(const std::string& name) {
        thing(name).setPosition(player().position().xy() + hp::Vec2{0, 50});
        untilNextStep(w);
    }
};

} // namespace player_test
