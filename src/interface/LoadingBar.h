#pragma once

#include "platform/Registry.h"

namespace game {

// The loading screen's progress: fills its bar over the loading wait, so the player sees
// the two seconds pass instead of a frozen screen.
class LoadingBar final : public hp::Behaviour {
  public:
    hp::ComponentRef<hp::UiElement> bar;   // an image, filled from the left
    hp::ComponentRef<hp::UiElement> label; // optional: "40%"
    float wait = 2.0f;                     // the loading scene's wait, in seconds

    void start() override;
    void update() override;

    static void describe(hp::ClassBuilder<LoadingBar>& c);

  private:
    float elapsed_ = 0;
    void show();
};

} // namespace game
