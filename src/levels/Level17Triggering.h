#pragma once

#include "levels/LevelDirectors.h"

#include "platform/Refs.h"
#include "platform/Registry.h"

namespace game {

// Level 17's blocking obstacles: each one that reaches the prompt's trigger asks for one
// of the collected items, with the picture of the kind the director spawned last.
class Level17Triggering final : public hp::Behaviour {
  public:
    hp::ObjectRef Level17ObstacleCanvas;
    hp::ObjectRef GameOverPanel;
    hp::BehaviourRef<GMLevel17> Level17GM;
    hp::ObjectRef Image1, Image2, Image3, Image4;

    void YesPressed();
    void NoPressed();

    static void describe(hp::ClassBuilder<Level17Triggering>& c);

  protected:
    void onTriggerEnter(hp::GameObject& other) override;

  private:
    // The obstacle kind shown, refreshed from the director on every contact.
    int x = 0;
};

} // namespace game
