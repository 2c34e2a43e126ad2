#pragma once

#include "platform/objects/Registry.h"

#include <string>

namespace game {

// Lets a switched collider show: every frame it copies whether its object's box collider
// is on into an animator bool, so a blinking hazard can change its picture with it and
// the player sees when it hurts.
class ColliderLook final : public hp::Behaviour {
  public:
    std::string parameter = "ColliderOn";

    void start() override;
    void update() override;

    static void describe(hp::ClassBuilder<ColliderLook>& c) {
        c.field("parameter", &ColliderLook::parameter);
    }

  private:
    int parameterId_ = -1;
};

} // namespace game
