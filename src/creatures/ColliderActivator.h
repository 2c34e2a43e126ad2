#pragma once

#include "platform/objects/Registry.h"

namespace game {

// Blinks its object's box collider: whatever level data gave it for the first 0.4 s, then
// on for 0.6 s and off for 0.4 s in every second.
class ColliderActivator final : public hp::Behaviour {
  public:
    void start() override { startSequence(ActivateCollider()); }

    static void describe(hp::ClassBuilder<ColliderActivator>&) {}

  private:
    static constexpr float kOffFor = 0.4f;
    static constexpr float kOnFor = 0.6f;

    hp::Sequence ActivateCollider();
    hp::Sequence DeactivateCollider();
    void switchCollider(bool on);
};

} // namespace game
