#pragma once

#include "platform/base/Refs.h"
#include "platform/objects/Registry.h"

#include <vector>

namespace hp {
class SavedInts;
}

namespace game {

// A level-select button: remembers the chosen level and enters it through the loading scene.
class LoadLevel final : public hp::Behaviour {
  public:
    void LevelEnter(int loadSceneNum);
    // A level's Next: opens the level after this one on the level select and enters it,
    // whatever its place in the scene list.
    void EnterNext();
    static void describe(hp::ClassBuilder<LoadLevel>& c);
};

// Records how far the level select is open ("LevelNo").
class LevelScoreScript final : public hp::Behaviour {
  public:
    void LevelPressed(int levelNum);
    static void raise(hp::SavedInts& saved, int levelNum);
    static void describe(hp::ClassBuilder<LevelScoreScript>& c);
};

// Opens the locks of the levels reached so far when the level-select scene starts.
class LevelLockingSystem final : public hp::Behaviour {
  public:
    static constexpr int kListedLevels = 18;

    // The unlock count in effect while the level-select scene is open.
    static inline int LevelNo = 0;

    // Element 0 is level 1, which the scene data shows open.
    std::vector<hp::ObjectRef> ButtonImage = std::vector<hp::ObjectRef>(kListedLevels);
    std::vector<hp::ObjectRef> LockImange = std::vector<hp::ObjectRef>(kListedLevels);
    bool Debug = false;
    int Number = 0;

    void start() override;

    static void describe(hp::ClassBuilder<LevelLockingSystem>& c);
};

} // namespace game
