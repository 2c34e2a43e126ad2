#pragma once

#include "platform/base/Math.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Registry.h"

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

// A creature held beyond a bound starts its turn again on every frame of the hold. Each of
// those turns falls due after the first and sets the direction the first set, before a turn
// the other way can fall due (that one starts only once the first has turned the creature,
// and waits a whole hold): the first stands for them all. So one turn of a kind waits at a
// time, and a hold costs one sequence, not one a frame.
class TurnStamp {
  public:
    // True when a turn of this kind should be started: none is waiting.
    bool due() {
        if (waiting_) return false;
        waiting_ = true;
        return true;
    }
    // The waiting turn has turned the creature.
    void done() { waiting_ = false; }
    // Waiting turns end with a deactivation; the next frame must start one again.
    void forget() { waiting_ = false; }

  private:
    bool waiting_ = false;
};

} // namespace game
