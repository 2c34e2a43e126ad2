#pragma once

#include "platform/base/Refs.h"
#include "platform/objects/Registry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace game {

// The loading scene's wait. scene: the scene index to open next, 0 = none chosen yet.
class Loading final : public hp::Behaviour {
  public:
    static inline int scene = 0;
    // Strictly more than this much game time passes before the next scene opens.
    static constexpr float kWaitSeconds = 2.0f;

    // Seconds of game time spent in the loading scene so far.
    float timmer = 0;

    void start() override;
    void update() override;

    static void describe(hp::ClassBuilder<Loading>& c);
};

// The loading screen's tip, chosen for the kind of level about to open: a tip about
// walking is no help before a level where she stands still while the way comes to her.
class LoadingTip final : public hp::Behaviour {
  public:
    hp::ComponentRef<hp::UiElement> label;
    // Scene indices of the levels she walks through; the old woman's house is the last
    // scene, and every other level is one where she stands.
    std::vector<int> walkingScenes;
    std::vector<std::string> walkingTips, stillTips, houseTips;

    void start() override;

    static void describe(hp::ClassBuilder<LoadingTip>& c);

  private:
    static inline std::size_t visits_ = 0; // loading screens shown since the game started
};

} // namespace game
