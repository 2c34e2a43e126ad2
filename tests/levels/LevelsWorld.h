#pragma once

// What the level tests share: the player's movement attached by hand (the player
// subsystem registers it), and counting what the directors spawned.

#include "TestWorld.h"

#include "player/PlayerMovement.h"

#include "platform/Registry.h"
#include "platform/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace levels_test {

inline const hp::ClassInfo& movementClass() {
    static const hp::ClassInfo info = [] {
        hp::ClassInfo i;
        i.name = "PlayerMovement";
        i.create = [] { return std::unique_ptr<hp::Behaviour>(new game::PlayerMovement()); };
        return i;
    }();
    return info;
}

// Gives `player` a PlayerMovement, awake and started with the next frame.
inline game::PlayerMovement& giveMovement(hp::GameObject& player) {
    auto& b = player.addBehaviour(std::make_unique<game::PlayerMovement>(), movementClass());
    player.scene().wake(player);
    return static_cast<game::PlayerMovement&>(b);
}

// The live objects of that name, in scene order.
inline std::vector<hp::GameObject*> named(hp::Scene& scene, const std::string& name) {
    std::vector<hp::GameObject*> found;
    for (auto& o : scene.objects())
        if (!o->isDestroyed() && o->name() == name) found.push_back(o.get());
    return found;
}

inline int countNamed(hp::Scene& scene, const std::string& name) {
    return static_cast<int>(named(scene, name).size());
}

} // namespace levels_test
