#pragma once

#include "creatures/Course.h"
#include "platform/objects/Registry.h"

namespace game {

// Wanders back and forth at 4 units a second along one axis drawn at start, reversing on
// the first frame at which more than 1.5 s have passed since the last reversal.
class MonkeyAI final : public Mover {
  public:
    int i = 0; // axis: 1 horizontal, 0 vertical; drawn at start

    void start() override;
    void update() override;
    void foresee(Course& course) const override;

    static void describe(hp::ClassBuilder<MonkeyAI>& c) { c.field("i", &MonkeyAI::i); }

  private:
    static constexpr float kSpeed = 4.0f;
    static constexpr float kLeg = 1.5f;
    static constexpr float kMostCounted = 1000; // frames of a leg its course counts

    float timer = 0;
    bool up = true;
    bool right = true;
};

} // namespace game
