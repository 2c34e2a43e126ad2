/*
 * Moves its object left while it climbs or sinks between two bounds. update follows the goUp and
 * goDown flags; at a bound it stops moving and, when the turn is due, starts a sequence that waits
 * kHold and swaps the flags. foresee describes the same motion as a shuttle, so that it can be
 * pictured ahead without being run.
 */
#include "creatures/BeeController.h"

#include "platform/engine/Engine.h"

namespace game {

void BeeController::start() {
    // A start height of 2 gives bounds of 0.5 and 3.5, replacing whatever the fields held.
    const float h = gameObject().position().y;
    min = h - kReach;
    max = h + kReach;
}

void BeeController::update() {
    const float h = gameObject().position().y;
    const float dt = deltaTime();
    if (goUp) {
        if (h < max) {
            hold_.moving();
            moveInOwnAxes(gameObject(), {-speed * dt, kClimbSpeed * dt});
        } else {
            hold_.holding(engine().time());
            if (downTurn_.due()) startSequence(GoDown());
        }
    } else if (goDown) {
        if (h > min) {
            hold_.moving();
            moveInOwnAxes(gameObject(), {-speed * dt, -kClimbSpeed * dt});
        } else {
            hold_.holding(engine().time());
            if (upTurn_.due()) startSequence(GoUp());
        }
    }
}

void BeeController::onDisable() {
    upTurn_.forget();
    downTurn_.forget();
    hold_.moving();
}

void BeeController::foresee(Course& course) const {
    // With neither flag set update moves nothing, so there is nothing to add.
    if (!goUp && !goDown) return;
    const float h = gameObject().position().y;
    Shuttle s;
    // The shuttle's bounds count from the present height: at 3, between 0.5 and 3.5, low is -2.5
    // and high 0.5.
    s.low = min - h;
    s.high = max - h;
    s.forwardVelocity = ownAxes(gameObject(), {-speed, kClimbSpeed});
    s.backVelocity = ownAxes(gameObject(), {-speed, -kClimbSpeed});
    hold_.foresee(s, kHold, goUp ? h >= max : h <= min, engine().time(), deltaTime());
    s.forward = goUp;
    course.shuttle(s);
}

hp::Sequence BeeController::GoDown() {
    co_await hp::wait(kHold);
    goUp = false;
    goDown = true;
    downTurn_.done();
}

hp::Sequence BeeController::GoUp() {
    co_await hp::wait(kHold);
    goUp = true;
    goDown = false;
    upTurn_.done();
}

void BeeController::describe(hp::ClassBuilder<BeeController>& c) {
    c.field("speed", &BeeController::speed, kMoverSpeeds)
        .field("min", &BeeController::min)
        .field("max", &BeeController::max)
        .field("goUp", &BeeController::goUp)
        .field("goDown", &BeeController::goDown);
}

} // namespace game
