#pragma once

#include "platform/base/Refs.h"
#include "platform/objects/Registry.h"

namespace game {

// The gorilla blocks the path: the player stops, and a coin buys the way on.
class GorillaEncountered final : public hp::Behaviour {
  public:
    hp::ObjectRef GorillaCanvas;
    hp::ObjectRef GameOverPanel;

    void YesPressed();
    void NoPressed();

    static void describe(hp::ClassBuilder<GorillaEncountered>& c);

  protected:
    void update() override;
    void onTriggerEnter(hp::GameObject& other) override;

  private:
    hp::ObjectRef player;
    // The prompt was shown within the last 10 s of scaled time.
    bool once = false;
    float timmer = 0;
};

} // namespace game
