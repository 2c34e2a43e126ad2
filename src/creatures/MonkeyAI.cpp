#include "creatures/MonkeyAI.h"

#include "creatures/Motion.h"
#include "platform/base/Random.h"

namespace game {

void MonkeyAI::start() {
    i = random().range(0, 2);
}

void MonkeyAI::update() {
    const float dt = deltaTime();
    timer += dt;
    // The move uses the direction from before this frame's reversal.
    if (i == 1) {
        moveInOwnAxes(gameObject(), {right ? kSpeed * dt : -kSpeed * dt, 0});
        if (timer > kLeg) {
            right = !right;
            timer = 0;
        }
    } else if (i == 0) {
        moveInOwnAxes(gameObject(), {0, up ? kSpeed * dt : -kSpeed * dt});
        if (timer > kLeg) {
            up = !up;
            timer = 0;
        }
    }
}

} // namespace game
