#pragma once

#include "creatures/Motion.h"
#include "platform/objects/Registry.h"

namespace game {

// Bobs between two heights from level data. Its step is half of the frame time it starts
// on and never scaled again, so it bobs at the frame rate's pace, also while paused.
class JonokiUpDown final : public Mover {
  public:
    float min = 0;
    float max = 0;
    bool up = false;

    void start() override { value = deltaTime() * 0.5f; }
    void update() override { bobStep(gameObject(), min, max, up, value); }
    void foresee(Course& course) const override {
        foreseeBob(gameObject(), min, max, up, value, deltaTime(), course);
    }

    static void describe(hp::ClassBuilder<JonokiUpDown>& c) {
        c.field("min", &JonokiUpDown::min)
            .field("max", &JonokiUpDown::max)
            .field("up", &JonokiUpDown::up);
    }

  private:
    float value = 0;
};

} // namespace game
