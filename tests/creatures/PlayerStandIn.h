#pragma once

// The running player's movement behaviour, attached but never started: its walking flag
// is whatever the test sets, and nothing of its own runs.

#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "player/PlayerMovement.h"

#include <memory>

namespace testing_support {

inline game::PlayerMovement& attachIdleMovement(hp::GameObject& player) {
    static const hp::ClassInfo info = [] {
        hp::ClassInfo i;
        i.name = "PlayerMovement";
        return i;
    }();
    auto& b = player.addBehaviour(std::make_unique<game::PlayerMovement>(), info);
    return static_cast<game::PlayerMovement&>(b);
}

} // namespace testing_support
