#pragma once

#include "platform/base/Refs.h"
#include "platform/objects/Registry.h"

namespace game {

// On the level-end object: the player reaching it shows the level-end panel.
class LevelEnder final : public hp::Behaviour {
  public:
    // Whatever the scene assigns, the object tagged "Canvas" takes its place at start.
    hp::ObjectRef canvas;

    static void describe(hp::ClassBuilder<LevelEnder>& c);

  protected:
    void start() override;
    void onTriggerEnter(hp::GameObject& other) override;
};

// Carried by some portal templates; it does nothing at all.
class PortalMove final : public hp::Behaviour {
  public:
    static void describe(hp::ClassBuilder<PortalMove>&) {}
};

} // namespace game
