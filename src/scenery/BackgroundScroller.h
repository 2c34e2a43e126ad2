#pragma once

#include "platform/objects/Registry.h"

namespace game {

// Scrolls the far background's picture inside its frame while the running player walks.
// It gains one physics step's worth of time per rendered frame, not the frame's own time:
// its pace follows the frame rate and it goes on while paused if the player still walks.
class BackgroundScroller final : public hp::Behaviour {
  public:
    float speed = 0;     // texture offset per second of accumulated time
    float UserTimer = 0; // accumulated scrolling time

    void start() override;
    void update() override;

    static void describe(hp::ClassBuilder<BackgroundScroller>& c);

  private:
    hp::ObjectRef player;
    hp::Vec3 offset;
};

} // namespace game
