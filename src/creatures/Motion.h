#pragma once

#include "platform/base/Math.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Registry.h"

#include <optional>

namespace game {

// Creatures and drifting pickups: at 50 units a second one crosses the screen in a
// fraction of a second.
inline constexpr hp::FieldRange kMoverSpeeds{-50, 50};

// Moves by d in the object's own axes, which are the world axes unless it is rotated.
inline void moveInOwnAxes(hp::GameObject& object, hp::Vec2 d) {
    object.translate(hp::rotate(d, object.rotation()));
}

// One frame of a bob between two heights by a fixed step. The frame that finds the object
// beyond a height only turns it; each move also puts the object at depth 0.
inline void bobStep(hp::GameObject& object, float min, float max, bool& up, float step) {
    const hp::Vec3 p = object.position();
    if (up) {
        if (p.y <= max)
            object.setPosition(hp::Vec3{p.x, p.y + step, 0});
        else
            up = false;
    } else {
        if (p.y >= min)
            object.setPosition(hp::Vec3{p.x, p.y - step, 0});
        else
            up = true;
    }
}

// A creature held beyond a bound starts its turn again on every frame of the hold. Turns
// started on frames of a pause fall due together and set the same direction, so the first
// of them stands for the rest: a long pause piles nothing up.
class TurnStamp {
  public:
    // True when a turn of this kind should be started at scaled time `now`.
    bool due(double now) {
        if (last_ && *last_ == now) return false;
        last_ = now;
        return true;
    }
    // Waiting turns end with a deactivation; the next frame must start one again.
    void forget() { last_.reset(); }

  private:
    std::optional<double> last_;
};

} // namespace game
