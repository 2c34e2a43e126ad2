#pragma once

// What a player sees of the game at one moment: the tagged pictures in the camera's view,
// the buttons one can press, and the numbers the interface shows.

#include "creatures/Course.h"
#include "platform/base/Math.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace hp {
class Behaviour;
class Engine;
class GameObject;
} // namespace hp

namespace bot {

struct Thing {
    std::string tag;
    std::string name;
    hp::Vec2 at;         // the object's position
    hp::Bounds box;      // its picture's bounds
    bool picture = true; // it shows a picture of its own (a coin's root does not)
    // Where its movers, and its parents', take it from here, as one who has learnt their
    // ways sees it; charted only when something moves it and says how.
    game::Course course;
    bool charted = false;
};

struct View {
    double time = 0; // real seconds since the run began
    int scene = -1;
    std::vector<Thing> things;
    std::vector<std::string> buttons; // paths of the buttons one can press now
    float health = 1;                 // the health bar's fill, when one is shown
    std::string count;                // the level's own counter ("7"), when shown
    int bank = -1;                    // the purse's coins, when shown
    std::size_t words = 0;            // a digest of every text on screen

    bool shows(std::string_view button) const;
    // The first visible button whose path ends with "/<name>", or "".
    std::string button(const std::string& name) const;
    const Thing* player() const;
};

View look(const hp::Engine& engine, double now);

// Adds to `course` how the object's movers and its parents' will move it; false when
// nothing moves it that says how.
bool chart(const hp::GameObject& object, game::Course& course);

// One who looks again and again, as the bot does every frame: a view it fills keeps its
// buffers for the next look, and which classes of behaviour move their objects is
// learnt once per class.
class Eyes {
  public:
    void look(const hp::Engine& engine, double now, View& into);

  private:
    bool chart(const hp::GameObject& object, game::Course& course);
    const game::Mover* mover(const hp::Behaviour& b);

    // A thing more, from the spares when there are some.
    void grow(std::vector<Thing>& things);

    std::vector<std::pair<const std::type_info*, bool>> kinds_;
    // Things a view no longer needs keep their names' buffers here for the next that
    // needs more: how many things are in view changes all the time.
    std::vector<Thing> spare_;
    std::size_t most_ = 0; // things in the busiest look
    std::string text_;     // a label's text, read for its number
};

// The numbers on screen; -1 when the label shows none.
int number(const std::string& text);

} // namespace bot
