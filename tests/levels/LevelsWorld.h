#pragma once

// What the level tests share: the player's movement attached to a test's player, and
// counting what the directors spawned.

#include "TestWorld.h"

#include "player/PlayerMovement.h"

#include "platform/engine/Engine.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace levels_test {

// Gives `player` a PlayerMovement, awake and started (by a frame of no time) so that
// the test may set its flags from here on.
inline game::PlayerMovement& giveMovement(hp::GameObject& player) {
    const hp::ClassInfo* info = player.scene().engine().registry().find("PlayerMovement");
    auto& b = player.addBehaviour(info->create(), *info);
    player.scene().wake(player);
    player.scene().engine().frame(0.0f);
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
