#pragma once

#include "platform/base/Math.h"
#include "platform/content/Diagnostics.h"

#include <optional>
#include <string>
#include <vector>

namespace hp {

class Engine;

// A replay: timed presses and releases of named buttons, keys and taps, in real seconds
// from the start of the run.
//   [{"at": 1.0, "press": "Canvas/Forward"}, {"at": 2.0, "release": "Canvas/Forward"},
//    {"at": 2.5, "click": "Canvas/Jump"}, {"at": 3, "keyDown": "Escape"},
//    {"at": 3.2, "keyUp": "Escape"}, {"at": 4, "tap": [640, 360]}]
class Script {
  public:
    struct Event {
        enum class Kind { Press, Release, Click, KeyDown, KeyUp, Tap } kind;
        double at = 0;
        std::string target;
        Vec2 point;
    };

    static std::optional<Script> parse(const std::string& text, const std::string& file,
                                       Diagnostics& d);
    static std::optional<Script> load(const std::string& path, Diagnostics& d);

    // Applies every event due by this real time, in order.
    void apply(Engine& engine, double realTime);
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<Event>& events() const { return events_; }

  private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
};

} // namespace hp
