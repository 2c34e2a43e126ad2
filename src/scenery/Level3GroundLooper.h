#pragma once

#include "platform/objects/Registry.h"

namespace game {

// Sends level 3's drifting wooden platforms back to their point when they reach it.
class Level3GroundLooper final : public hp::Behaviour {
  public:
    hp::ObjectRef groundPoint;

    void onTriggerEnter(hp::GameObject& other) override;

    static void describe(hp::ClassBuilder<Level3GroundLooper>& c);
};

} // namespace game
