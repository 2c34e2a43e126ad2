#pragma once

#include "platform/Registry.h"

namespace game {

// The standing player's controls; its flags are class-wide and outlive the scene.
class PlayerMovement1 final : public hp::Behaviour {
public:
    static inline bool IsWalking = false;
    static inline bool HasJumped = false;
    static inline bool HasDucked = false;

    static void describe(hp::ClassBuilder<PlayerMovement1>& c);
};

} // namespace game
