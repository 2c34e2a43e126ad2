#pragma once

#include "platform/Registry.h"

namespace game {

// The running player's controls. (Owned by the player subsystem.)
class PlayerMovement final : public hp::Behaviour {
public:
    bool isWalking = false;
    bool hasJumped = false;
    bool hasDucked = false;

    static void describe(hp::ClassBuilder<PlayerMovement>& c);
};

} // namespace game
