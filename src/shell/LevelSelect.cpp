/*
 * Moves the player between levels and opens the level select as far as the saved count allows.
 * LevelPressed and EnterNext both raise that count through LevelScoreScript::raise, and
 * LevelLockingSystem::start reads it to switch buttons and locks. LevelKeysHint separately fills
 * in the DeviceHint on its own object.
 */
#include "shell/LevelSelect.h"

#include "interface/DeviceHint.h"
#include "platform/base/SavedInts.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "shell/Loading.h"
#include "shell/Vocabulary.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace game {

void LoadLevel::LevelEnter(int loadSceneNum) {
    // Stored before the switch, so the target is in place when the loading scene starts.
    Loading::scene = loadSceneNum;
    loadScene(scene::Loading);
}

void LoadLevel::EnterNext() {
    const int here = engine().sceneIndex();
    // The count goes by level number but the move goes by scene index: from level 3 the count
    // becomes at least 4.
    LevelScoreScript::raise(saved(), scene::levelOf(here) + 1);
    LevelEnter(here + 1);
}

void LoadLevel::describe(hp::ClassBuilder<LoadLevel>& c) {
    c.sceneMethod("LevelEnter", &LoadLevel::LevelEnter).method("EnterNext", &LoadLevel::EnterNext);
}

// Replaying an early level must not lock again what the player has already opened, so
// the count only grows.
void LevelScoreScript::raise(hp::SavedInts& saved, int levelNum) {
    if (levelNum > saved.get(key::LevelNo)) saved.set(key::LevelNo, levelNum);
}

void LevelScoreScript::LevelPressed(int levelNum) {
    raise(saved(), levelNum);
}

void LevelScoreScript::describe(hp::ClassBuilder<LevelScoreScript>& c) {
    c.method("LevelPressed", &LevelScoreScript::LevelPressed);
}

void LevelLockingSystem::start() {
    // Debug takes Number in place of the saved count and leaves the save alone.
    const int n = Debug ? Number : saved().get(key::LevelNo);
    LevelNo = n;
    // A count beyond the lists simply opens every listed level.
    const std::size_t listed = std::min(ButtonImage.size(), LockImange.size());
    // A count of 0 still opens level 1, and a count of 3 opens entries 0 to 2. Later entries are
    // not touched, so they keep the state the scene gave them.
    for (std::size_t j = 0; j < listed && static_cast<int>(j) < std::max(n, 1); ++j) {
        if (hp::GameObject* button = ButtonImage[j].get()) button->setActive(true);
        if (hp::GameObject* lock = LockImange[j].get()) lock->setActive(false);
    }
}

void LevelLockingSystem::describe(hp::ClassBuilder<LevelLockingSystem>& c) {
    c.field("ButtonImage", &LevelLockingSystem::ButtonImage)
        .field("LockImange", &LevelLockingSystem::LockImange)
        .field("Debug", &LevelLockingSystem::Debug)
        .field("Number", &LevelLockingSystem::Number)
        .classState([] { LevelNo = 0; });
}

namespace {
std::string keyOf(const hp::ComponentRef<hp::UiElement>& tile) {
    const hp::UiElement* ui = tile.get();
    // The "?" keeps every place in the phrase filled when a tile is missing or has no key.
    return ui && !ui->keys.empty() ? ui->keys.front() : std::string("?");
}
} // namespace

void LevelKeysHint::awake() {
    auto* hint = gameObject().getBehaviour<DeviceHint>();
    if (!hint || tiles.empty()) return;
    const std::size_t count = tiles.size();
    const std::string last = std::to_string(count);
    if (count <= 10) {
        hint->keys = oneRow;
        // The words follow the phrase's numbered places: eight tiles give the keys of levels 1 and
        // 8, then "8".
        hint->words = {keyOf(tiles.front()), keyOf(tiles.back()), last};
    } else {
        hint->keys = twoRows;
        // Over ten tiles, so indexes 9 and 10 exist; with exactly eleven, the third and fourth
        // words are the same key.
        hint->words = {keyOf(tiles[0]), keyOf(tiles[9]), keyOf(tiles[10]), keyOf(tiles.back()),
                       last};
    }
}

void LevelKeysHint::describe(hp::ClassBuilder<LevelKeysHint>& c) {
    c.field("tiles", &LevelKeysHint::tiles)
        .field("oneRow", &LevelKeysHint::oneRow)
        .field("twoRows", &LevelKeysHint::twoRows);
}

} // namespace game
