#pragma once

#include "platform/base/Refs.h"
#include "platform/content/Translations.h"
#include "platform/objects/Components.h"
#include "platform/objects/Registry.h"

#include <string>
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
    // The unlock count in effect while the level-select scene is open.
    static inline int LevelNo = 0;

    // By level, from level 1, which is always open.
    std::vector<hp::ObjectRef> ButtonImage;
    std::vector<hp::ObjectRef> LockImange;
    bool Debug = false;
    int Number = 0;

    void start() override;

    static void describe(hp::ClassBuilder<LevelLockingSystem>& c);
};

// The level select's keyboard hint, from the keys the tiles carry, so it names the right
// range however many levels there are: the keyboard's rows hold ten keys each.
class LevelKeysHint final : public hp::Behaviour {
  public:
    // By level, from level 1.
    std::vector<hp::ComponentRef<hp::UiElement>> tiles;
    // TRANSLATORS: the keys of level 1 and of the last level, then the last level's number.
    std::string oneRow = hp::N_("Keys %1$s to %2$s for levels 1 to %3$s");
    std::string twoRows =
        // TRANSLATORS: the keys of levels 1, 10, 11 and the last, then the last level's number.
        hp::N_("Keys %1$s to %2$s for levels 1 to 10, %3$s to %4$s for 11 to %5$s");

    // In awake, so the hint's first show (its start) says it.
    void awake() override;

    static void describe(hp::ClassBuilder<LevelKeysHint>& c);
};

} // namespace game
