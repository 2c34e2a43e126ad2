#include "creatures/MonkeyAI.h"

#include "creatures/Motion.h"
#include "platform/base/Random.h"

#include <algorithm>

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
            // Time beyond the 1.5 s is dropped, not carried over, so a leg covers slightly more
            // than 6 units.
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

void MonkeyAI::foresee(Course& course) const {
    if (i != 0 && i != 1) return;
    // A leg is a time, not a place, and it ends on the first frame past it: what is left of
    // this one, and the whole of the next, summed as update sums them, in frames like this
    // one (frames too short to count are taken as no frames at all).
    const float dt = deltaTime();
    if (dt <= 0) return;
    const auto leg = [dt](float from) {
        if ((kLeg - from) / dt > kMostCounted) return std::max(0.0f, kLeg - from);
        int frames = 0;
        for (float t = from; !(t > kLeg); t += dt)
            ++frames;
        return static_cast<float>(frames) * dt;
    };
    const bool forward = i == 1 ? right : up;
    const float rest = kSpeed * leg(timer), whole = kSpeed * leg(0);
    Shuttle s;
    s.gauge = ownAxes(gameObject(), i == 1 ? hp::Vec2{1, 0} : hp::Vec2{0, 1});
    s.high = forward ? rest : whole - rest;
    s.low = s.high - whole;
    s.forwardVelocity = s.gauge * kSpeed;
    s.backVelocity = s.gauge * -kSpeed;
    s.forward = forward;
    course.shuttle(s);
}

} // namespace game
