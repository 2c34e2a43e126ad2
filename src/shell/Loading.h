#pragma once

#include "platform/Registry.h"

namespace game {

// The loading scene's wait. scene: the scene index to open next, 0 = none chosen yet.
class Loading final : public hp::Behaviour {
public:
    static inline int scene = 0;

    static void describe(hp::ClassBuilder<Loading>& c);
};

} // namespace game
