/*
 * Steps a kept height down and up between two bounds and writes it to the object only while it
 * moves. Beyond a bound, update starts one delayed turn, GoUp or GoDown, which flips the direction
 * after the hold. The course is worked out from the same state.
 */
#include "creatures/HeightPatrols.h"

#include "platform/engine/Engine.h"

namespace game {

void HeightKeeper::start() {
    y = gameObject().position().y;
    a = y + numbers_->above;
    b = y - numbers_->below;
    // Whatever level data said, the creature first sinks.
    On = true;
}

void HeightKeeper::update() {
    const float step = verticalSpeed() * deltaTime();
    if (On) {
        if (y < b) {
            hold_.holding(engine().time());
            if (upTurn_.due()) startSequence(GoUp());
            return;
        }
        y -= step * numbers_->sinkFactor;
    } else {
        if (y > a) {
            hold_.holding(engine().time());
            if (downTurn_.due()) startSequence(GoDown());
            return;
        }
        y += step;
    }
    hold_.moving();
    const hp::Vec3 p = gameObject().position();
    gameObject().setPosition(hp::Vec3{p.x, y, p.z});
}

void HeightKeeper::onDisable() {
    // A turn cut off by the deactivation would otherwise still count as waiting, no new one would
    // start, and the creature would hang beyond its bound.
    upTurn_.forget();
    downTurn_.forget();
    hold_.moving();
}

void HeightKeeper::foresee(Course& course) const {
    Shuttle s;
    // Bounds count from the present height: at a start height of 5, with 1 above and 1.5 below,
    // high is 1 and low is -1.5.
    s.low = b - y;
    s.high = a - y;
    s.forwardVelocity = {0, verticalSpeed()};
    s.backVelocity = {0, -verticalSpeed() * numbers_->sinkFactor};
    hold_.foresee(s, numbers_->hold, On ? y < b : y > a, engine().time(), deltaTime());
    s.forward = !On;
    course.shuttle(s);
}

hp::Sequence HeightKeeper::GoUp() {
    co_await hp::wait(numbers_->hold);
    On = false;
    upTurn_.done();
}

hp::Sequence HeightKeeper::GoDown() {
    co_await hp::wait(numbers_->hold);
    On = true;
    downTurn_.done();
}

} // namespace game
