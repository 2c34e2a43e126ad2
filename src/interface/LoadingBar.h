#pragma once

#include "platform/objects/Registry.h"
#include "shell/Loading.h"

namespace game {

// The loading screen's progress. The wait gets the next scene ready (its pictures drawn,
// its sounds made, a slice a frame), and the bar shows the lesser of the time waited and
// the work done: it moves as the two seconds pass, and never claims more than is ready.
class LoadingBar final : public hp::Behaviour {
  public:
    hp::BehaviourRef<Loading> loading;     // the object that waits
    hp::ComponentRef<hp::UiElement> bar;   // an image, filled from the left
    hp::ComponentRef<hp::UiElement> label; // optional: "40%"
    float wait = Loading::kWaitSeconds;

    void start() override;
    void update() override;

    static void describe(hp::ClassBuilder<LoadingBar>& c);

  private:
    void prepare();
    void show();

    // Real time a frame gives to the preparation: the loading screen keeps moving.
    static constexpr double kSliceSeconds = 0.008;
    float ready_ = 0;
};

} // namespace game
