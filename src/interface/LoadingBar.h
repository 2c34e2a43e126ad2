#pragma once

#include "platform/Registry.h"
#include "shell/Loading.h"

namespace game {

// The loading screen's progress: fills its bar from the loading scene's own wait, so the
// player sees the two seconds pass instead of a frozen screen.
class LoadingBar final : public hp::Behaviour {
  public:
    hp::BehaviourRef<Loading> loading;     // the object that waits
    hp::ComponentRef<hp::UiElement> bar;   // an image, filled from the left
    hp::ComponentRef<hp::UiElement> label; // optional: "40%"
    float wait = Loading::kWaitSeconds;

    void start() override { show(); }
    void update() override { show(); }

    static void describe(hp::ClassBuilder<LoadingBar>& c);

  private:
    void show();
};

} // namespace game
