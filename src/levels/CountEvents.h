#pragma once

#include "platform/objects/Registry.h"

namespace hp {
class SavedInts;
}

namespace game {

// The cow's and the horse's questions. Yes and No both record the answer and go on to
// the scene whose index the button passes; RecordYes and RecordNo record it where it is
// given, before the panel's way on.

// The answers the store reads: 1 after a yes, 0 after a no or since the question's scene
// was last entered.
class CountEventCow final : public hp::Behaviour {
  public:
    static inline int cowCount = 0;
    // An answer has been given since the question's scene was last entered.
    static inline bool answered = false;

    void OnYes(int loadSceneNum);
    void OnNo(int loadSceneNum);
    void RecordYes();
    void RecordNo();

    static void describe(hp::ClassBuilder<CountEventCow>& c);

  protected:
    void start() override;
};

class CountEventScript final : public hp::Behaviour {
  public:
    static inline int horseCount = 0;
    // An answer has been given since the question's scene was last entered.
    static inline bool answered = false;

    void OnYes(int loadSceneNum);
    void OnNo(int loadSceneNum);
    void RecordYes();
    void RecordNo();

    static void describe(hp::ClassBuilder<CountEventScript>& c);

  protected:
    void start() override;
};

// The same questions, answered into the saved integers "Cow" and "Horse".
class CowLevel final : public hp::Behaviour {
  public:
    void OnYes(int loadSceneNum);
    void OnNo(int loadSceneNum);
    void RecordYes();
    void RecordNo();

    static void describe(hp::ClassBuilder<CowLevel>& c);
};

class HorseLevel final : public hp::Behaviour {
  public:
    void OnYes(int loadSceneNum);
    void OnNo(int loadSceneNum);
    void RecordYes();
    void RecordNo();

    static void describe(hp::ClassBuilder<HorseLevel>& c);
};

// Whether the ending counts the cow (the horse) as helped: the answer given since its
// scene was last entered, or else the one the save remembers, so that kindness outlives
// closing the game.
bool cowHelped(const hp::SavedInts& saved);
bool horseHelped(const hp::SavedInts& saved);

} // namespace game
