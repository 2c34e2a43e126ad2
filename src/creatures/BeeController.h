#pragma once

#include "creatures/Motion.h"
#include "platform/objects/Registry.h"

namespace game {

// Flies left while bobbing 1.5 units about its start height at one unit a second; at each
// bound it stops dead, its leftward flight too, for a tenth of a second.
class BeeController final : public Mover {
  public:
    float speed = 0; // leftward, units per second
    float min = 0;   // bottom bound, set at start
    float max = 0;   // top bound, set at start
    bool goUp = true;
    bool goDown = false;

    void start() override;
    void update() override;
    void onDisable() override;
    void foresee(Course& course) const override;

    static void describe(hp::ClassBuilder<BeeController>& c);

  private:
    static constexpr float kReach = 1.5f;
    static constexpr float kClimbSpeed = 1.0f;
    static constexpr float kHold = 0.1f;

    hp::Sequence GoUp();
    hp::Sequence GoDown();

    TurnStamp upTurn_, downTurn_;
    HoldClock hold_;
};

} // namespace game
