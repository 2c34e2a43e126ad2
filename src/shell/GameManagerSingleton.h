#pragma once

#include "platform/Registry.h"

namespace game {

// The coin bank. (Owned by the shell; other subsystems read and write coinsSell.)
class GameManagerSingleton final : public hp::Behaviour {
public:
    static inline int coinsSell = 0;

    static void describe(hp::ClassBuilder<GameManagerSingleton>& c);
};

} // namespace game
