#pragma once

#include "creatures/Motion.h"
#include "platform/objects/Registry.h"

#include <cstdint>
#include <optional>

namespace game {

// A stone that bobs a tenth of a unit about its start height and breaks once the player
// has stood on it for 2 s without stepping off. Like JonokiUpDown, its step is fixed from
// the frame time it starts on: it bobs while paused, and not at all if started paused.
class FloatingStoneScript final : public Mover {
  public:
    float min = 0;
    float max = 0;
    bool up = false;

    void start() override;
    void update() override { bobStep(gameObject(), min, max, up, value); }
    void foresee(Course& course) const override {
        foreseeBob(gameObject(), min, max, up, value, deltaTime(), course);
    }
    void onCollisionEnter(hp::GameObject& other) override;
    void onCollisionStay(hp::GameObject& other) override;
    void onCollisionExit(hp::GameObject& other) override;

    static void describe(hp::ClassBuilder<FloatingStoneScript>& c);

  private:
    static constexpr float kReach = 0.1f;
    static constexpr float kBreakAfter = 2.0f;

    bool bridgesABlink();
    void countContactStep();

    float value = 0;
    float timer = 0;                           // seconds of unbroken contact with the player
    std::optional<std::uint64_t> partedAtStep; // the physics step on which the player stepped off
};

} // namespace game
