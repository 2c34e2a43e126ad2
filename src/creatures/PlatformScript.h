#pragma once

#include "platform/objects/Registry.h"

namespace game {

// Touching it gives the standing player the right to jump again; nothing else does.
class PlatformScript final : public hp::Behaviour {
  public:
    void onCollisionEnter(hp::GameObject& other) override { allowJump(other); }
    void onCollisionStay(hp::GameObject& other) override { allowJump(other); }

    static void describe(hp::ClassBuilder<PlatformScript>&) {}

  private:
    static void allowJump(const hp::GameObject& other);
};

} // namespace game
