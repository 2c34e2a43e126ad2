#pragma once

#include "platform/objects/Registry.h"

namespace game {

// Both keep the horizontal distance to the player they had at the scene's start and leave
// their height alone; they run every frame, after the physics steps, so they show the
// player's latest position.

// The camera: finds the player by name, keeps its own depth, says nothing if alone.
class CameraFollow final : public hp::Behaviour {
  public:
    void start() override;
    void update() override;

    static void describe(hp::ClassBuilder<CameraFollow>& c);

  private:
    hp::ObjectRef player;
    float offset = 0;
};

// Anything else that travels with the view: finds the player by tag, sits at depth -10.
class PlayerFollow final : public hp::Behaviour {
  public:
    static constexpr float kDepth = -10;

    void start() override;
    void update() override;

    static void describe(hp::ClassBuilder<PlayerFollow>& c);

  private:
    hp::ObjectRef playerTransform;
    float offsetX = 0;
};

} // namespace game
