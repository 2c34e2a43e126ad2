#pragma once

#include "platform/objects/Registry.h"

namespace game {

// Removes its own object 2 s of game time after it starts; a pause holds the removal.
class AutoDestruct final : public hp::Behaviour {
  public:
    void start() override { destroy(gameObject(), kLifetime); }

    static void describe(hp::ClassBuilder<AutoDestruct>&) {}

  private:
    static constexpr float kLifetime = 2.0f;
};

// A region behind the player that removes every creature, obstacle, pickup and heart
// that has got past her. The player and tagged coins go through untouched.
class Destroyer final : public hp::Behaviour {
  public:
    void onTriggerEnter(hp::GameObject& other) override;

    static void describe(hp::ClassBuilder<Destroyer>&) {}
};

// Does nothing at all; an object carrying it behaves as one without it.
class Nothing final : public hp::Behaviour {
  public:
    static void describe(hp::ClassBuilder<Nothing>&) {}
};

} // namespace game
