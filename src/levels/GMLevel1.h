#pragma once

#include "platform/Registry.h"

namespace game {

// The level-1 director; owns the coin counter that coins raise and the gorilla spends.
class GMLevel1 final : public hp::Behaviour {
public:
    static inline int coinCounter = 0;

    static void describe(hp::ClassBuilder<GMLevel1>& c);
};

} // namespace game
