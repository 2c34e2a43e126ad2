#pragma once

#include "platform/Registry.h"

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

    static void describe(hp::ClassBuilder<BackgroundScroller>& c) {
        c.field("speed", &BackgroundScroller::speed)
            .field("UserTimer", &BackgroundScroller::UserTimer)
            .validate([](const BackgroundScroller& b, hp::FieldContext& ctx) {
                if (!b.gameObject().sprite())
                    ctx.error("the object has no sprite for it to scroll");
            });
    }

  private:
    hp::ObjectRef player;
    hp::Vec3 offset;
};

} // namespace game
