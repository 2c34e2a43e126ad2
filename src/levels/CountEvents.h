#pragma once

#include "platform/Registry.h"

namespace game {

// The cow's and the horse's questions. Yes and No both record the answer and go on to
// the scene whose index the button passes.

// The answers the store reads: 1 after a yes, 0 after a no or since the question's scene
// was last entered.
class CountEventCow final : public hp::Behaviour {
  public:
    static inline int cowCount = 0;

    void OnYes(int loadSceneNum);
    void OnNo(int loadSceneNum);

    static void describe(hp::ClassBuilder<CountEventCow>& c);

  protected:
    void start() override;
};

class CountEventScript final : public hp::Behaviour {
  public:
    static inline int horseCount = 0;

    void OnYes(int loadSceneNum);
    void OnNo(int loadSceneNum);

    static void describe(hp::ClassBuilder<CountEventScript>& c);

  protected:
    void start() override;
};

// The same questions, answered into the saved integers "Cow" and "Horse".
class CowLevel final : public hp::Behaviour {
  public:
    void OnYes(int loadSceneNum);
    void OnNo(int loadSceneNum);

    static void describe(hp::ClassBuilder<CowLevel>& c);
};

class HorseLevel final : public hp::Behaviour {
  public:
    void OnYes(int loadSceneNum);
    void OnNo(int loadSceneNum);

    static void describe(hp::ClassBuilder<HorseLevel>& c);
};

} // namespace game
