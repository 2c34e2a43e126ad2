#pragma once

// Where a mover will have taken its object a moment from now, worked out from its own
// settings and state the way its update moves it, so that one who knows a creature's ways
// (the bot) can look ahead without stepping the world. A course is a small value, kept
// with what was seen; it is header-only because the bot links no behaviour.

#include "platform/base/Math.h"
#include "platform/objects/Behaviour.h"

#include <algorithm>
#include <array>

namespace game {

// To and fro between two bounds, held a while at each; a straight line where it heads
// away from its bound and never reaches it. The bounds are measured along one direction
// (a height, mostly), whichever way its velocities point.
struct Shuttle {
    hp::Vec2 gauge{0, 1};                   // the bounds' direction, world axes, unit length
    float low = 0, high = 0;                // the bounds, along the gauge, from where it is now
    hp::Vec2 forwardVelocity, backVelocity; // world units a second, heading for high, for low
    float hold = 0;                         // seconds held at a bound before turning
    float held = -1;                        // seconds of the present hold gone by; < 0: moving
    bool forward = true;                    // heading for high

    hp::Vec2 ahead(float t) const;
};

// The sum of what moves one object: its movers' and its parents'.
class Course {
  public:
    static constexpr int kShuttles = 3;

    void drift(hp::Vec2 velocity) { velocity_ = velocity_ + velocity; }
    void shuttle(const Shuttle& s) {
        if (count_ == kShuttles) {
            complete_ = false;
            return;
        }
        shuttles_[count_++] = s;
    }
    // Something moved it that did not fit: the course leaves part of its motion out.
    bool complete() const { return complete_; }

    // How far it will have moved `t` seconds from when the course was taken.
    hp::Vec2 ahead(float t) const {
        hp::Vec2 d = velocity_ * t;
        for (int i = 0; i < count_; ++i)
            d = d + shuttles_[i].ahead(t);
        return d;
    }

  private:
    hp::Vec2 velocity_;
    std::array<Shuttle, kShuttles> shuttles_{};
    int count_ = 0;
    bool complete_ = true;
};

// A behaviour that moves its object and can say where to.
class Mover : public hp::Behaviour {
  public:
    // Adds to `course` how this behaviour will move its object from now on.
    virtual void foresee(Course& course) const = 0;
};

inline hp::Vec2 Shuttle::ahead(float t) const {
    // Bounds with no hold between them would turn for ever in no time: a cap on the turns.
    constexpr int kMostPhases = 64;
    const auto along = [this](hp::Vec2 v) { return v.x * gauge.x + v.y * gauge.y; };
    hp::Vec2 moved;
    float at = 0, left = t, heldFor = held;
    bool fwd = forward;
    for (int phase = 0; phase < kMostPhases && left > 0; ++phase) {
        if (heldFor >= 0) {
            const float wait = std::max(0.0f, hold - heldFor);
            if (wait >= left) break;
            left -= wait;
            heldFor = -1;
            fwd = !fwd;
            continue;
        }
        const hp::Vec2 v = fwd ? forwardVelocity : backVelocity;
        const float rate = fwd ? along(v) : -along(v), distance = fwd ? high - at : at - low;
        if (rate <= 0 || distance / rate >= left) {
            moved = moved + v * left;
            break;
        }
        // At or past the bound it heads for, it turns without moving.
        if (distance > 0) {
            moved = moved + v * (distance / rate);
            at = fwd ? high : low;
            left -= distance / rate;
        }
        heldFor = 0;
    }
    return moved;
}

} // namespace game
