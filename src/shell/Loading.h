#pragma once

#include "platform/Registry.h"

namespace game {

// The loading scene's wait. scene: the scene index to open next, 0 = none chosen yet.
class Loading final : public hp::Behaviour {
  public:
    static inline int scene = 0;
    // Strictly more than this much game time passes before the next scene opens.
    static constexpr float kWaitSeconds = 2.0f;

    // Seconds of game time spent in the loading scene so far.
    float timmer = 0;

    void start() override;
    void update() override;

    static void describe(hp::ClassBuilder<Loading>& c);
};

} // namespace game
