#pragma once

#include "creatures/Motion.h"
#include "platform/objects/Registry.h"

namespace game {

// Coins and hearts drift left towards the running player, walking or not; a pause stops
// them with the rest of game time.
class Drift : public Mover {
  public:
    float SpeedOfMovement = 0; // leftward, units per second

    void update() final { moveInOwnAxes(gameObject(), {-SpeedOfMovement * deltaTime(), 0}); }
    void foresee(Course& course) const final {
        course.drift(ownAxes(gameObject(), {-SpeedOfMovement, 0}));
    }

  protected:
    template <class T> static void describeDrift(hp::ClassBuilder<T>& c) {
        c.field("SpeedOfMovement", static_cast<float T::*>(&Drift::SpeedOfMovement), kMoverSpeeds);
    }
};

class CoinMover final : public Drift {
  public:
    static void describe(hp::ClassBuilder<CoinMover>& c) { describeDrift(c); }
};

class HeartMover final : public Drift {
  public:
    static void describe(hp::ClassBuilder<HeartMover>& c) { describeDrift(c); }
};

} // namespace game
