#pragma once

#include "levels/LevelDirectors.h"

#include "platform/base/Refs.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Sequence.h"

#include <vector>

namespace game {

// Level 17's blocking obstacles: each one that reaches the prompt's trigger stops there
// and asks for one of the collected items, with the picture of its kind. Paid for, Old
// Bear lifts it off the path; refused, the walk ends.
class Level17Triggering final : public hp::Behaviour {
  public:
    hp::ObjectRef Level17ObstacleCanvas;
    hp::ObjectRef GameOverPanel;
    hp::BehaviourRef<GMLevel17> Level17GM;
    hp::ObjectRef Image1, Image2, Image3, Image4;
    // Old Bear at the blocker while he clears it; optional.
    hp::TemplateRef OldBearPrefab;

    static constexpr float kClearSeconds = 0.8f;
    static constexpr float kLift = 1.5f; // units the blocker rises while it fades

    void YesPressed();
    void NoPressed();

    static void describe(hp::ClassBuilder<Level17Triggering>& c);

  protected:
    void start() override;
    void onTriggerEnter(hp::GameObject& other) override;

  private:
    struct Waiting {
        hp::ObjectRef blocker;
        int kind = 0;
    };

    void ask(int kind);
    void clear(hp::GameObject& blocker);
    hp::Sequence liftAway(hp::ObjectRef blocker);
    int kindOf(const hp::GameObject& blocker) const;
    void forgetRemoved();

    // The obstacle kind shown.
    int x = 0;
    // Blockers at the toll, oldest first: the prompt asks for the first.
    std::vector<Waiting> waiting_;
    hp::ObjectRef canvas_;
};

} // namespace game
