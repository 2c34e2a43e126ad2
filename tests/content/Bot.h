#pragma once

// A player for the content tests. It sees what a player sees: the tags and positions of
// the things in the camera's view, the buttons on screen and the HUD's numbers; and it
// acts only by pressing on-screen buttons. It reacts to what it saw a moment ago
// (about 0.2 s), as a person does.

#include "platform/Engine.h"
#include "platform/Math.h"

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace bot {

struct Thing {
    std::string tag;
    hp::Vec2 at;
};

// One look at the screen.
struct View {
    double time = 0; // real seconds since the run began
    int scene = -1;
    std::vector<Thing> things;
    std::vector<std::string> buttons; // paths of the buttons one can press now
    float health = 1;                 // the health bar's fill, when one is shown
    std::string levelCoins;           // the level's coin counter, when shown

    bool shows(const std::string& button) const;
    const Thing* player() const;
};

class Bot {
  public:
    Bot(hp::Engine& engine, std::uint32_t seed);

    // Looks, then acts on what it saw a reaction time ago. Call once before each frame.
    void step(double now);

    bool atLevelEnd() const { return atLevelEnd_; }
    int restarts() const { return restarts_; }
    int gorillaPaid() const { return gorillaPaid_; }

  private:
    View look(double now) const;
    const View* seen(double ago) const;
    void play(const View& v, const View* before, double now);
    void walk(bool on);
    void tap(const std::string& button, double now);

    hp::Engine& engine_;
    std::mt19937 random_;
    double reaction_;
    std::deque<View> memory_;
    bool walking_ = false;
    double lastJump_ = -10, lastTap_ = -10;
    bool atLevelEnd_ = false;
    int restarts_ = 0, gorillaPaid_ = 0;
    int scene_ = -1;
};

} // namespace bot
