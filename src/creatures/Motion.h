#pragma once

#include "creatures/Course.h"
#include "platform/base/Math.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Registry.h"

#include <cmath>
#include <optional>

namespace game {

// Creatures and drifting pickups: at 50 units a second one crosses the screen in a
// fraction of a second.
inline constexpr hp::FieldRange kMoverSpeeds{-50, 50};

// A step or a velocity in the object's own axes, which are the world axes unless it is
// rotated, given in world axes.
inline hp::Vec2 ownAxes(const hp::GameObject& object, hp::Vec2 d) {
    return hp::rotate(d, object.rotation());
}

inline void moveInOwnAxes(hp::GameObject& object, hp::Vec2 d) {
    object.translate(ownAxes(object, d));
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

// bobStep's course, at `frameTime` seconds a frame: the step is a frame's, whatever its
// time, so a frame of no time (a pause) leaves nothing to foresee.
inline void foreseeBob(const hp::GameObject& object, float min, float max, bool up, float step,
                       float frameTime, Course& course) {
    if (frameTime <= 0) return;
    const float y = object.position().y;
    Shuttle s;
    s.low = min - y;
    s.high = max - y;
    s.forwardVelocity = {0, step / frameTime};
    s.backVelocity = {0, -step / frameTime};
    // The frame that finds it beyond only turns it; its path reached the bound half a
    // frame before, on average.
    s.hold = 1.5f * frameTime;
    s.forward = up;
    course.shuttle(s);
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

// When a creature's present hold beyond a bound began, for its course. The frame that
// finds it beyond starts its turn, which falls due the hold later (on a frame) and sets it
// going from the frame after; its path reached the bound half a frame, on average, before
// the last frame it moved on.
class HoldClock {
  public:
    void holding(double now) {
        if (!since_) since_ = now;
    }
    void moving() { since_.reset(); }

    // `beyond`: it is past the bound it heads for. A turn that has fallen due since the
    // hold began has set it heading for the other, and it moves from the next frame.
    void foresee(Shuttle& s, float hold, bool beyond, double now, float frameTime) const {
        const float frames = frameTime > 0 ? std::ceil(hold / frameTime - 1e-3f) : 0;
        s.hold = (frames + 1.5f) * frameTime;
        s.held = since_ && beyond ? static_cast<float>(now - *since_) + 1.5f * frameTime : -1;
        if (frameTime <= 0) s.hold = hold;
    }

  private:
    std::optional<double> since_;
};

} // namespace game
