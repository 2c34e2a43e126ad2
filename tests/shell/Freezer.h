#pragma once

#include "platform/engine/Engine.h"
#include "platform/objects/Registry.h"

namespace shell_test {

// Holds the game frozen from game time `at` on, the way a level's start freeze does.
class Freezer final : public hp::Behaviour {
  public:
    float at = 0;
    void update() override {
        if (engine().time() >= at) setTimeScale(0);
    }
    static void describe(hp::ClassBuilder<Freezer>& c) { c.field("at", &Freezer::at); }
};

} // namespace shell_test
