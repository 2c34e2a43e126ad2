#include "shell/LevelSelect.h"

#include "platform/base/SavedInts.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "shell/Loading.h"
#include "shell/Vocabulary.h"

#include <algorithm>
#include <cstddef>

namespace game {

void LoadLevel::LevelEnter(int loadSceneNum) {
    Loading::scene = loadSceneNum;
    loadScene(scene::Loading);
}

void LoadLevel::EnterNext() {
    const int here = engine().sceneIndex();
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
    const int n = Debug ? Number : saved().get(key::LevelNo);
    LevelNo = n;
    // A count beyond the lists simply opens every listed level.
    const std::size_t listed = std::min(ButtonImage.size(), LockImange.size());
    for (std::size_t j = 1; j < listed && static_cast<int>(j) < n; ++j) {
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

} // namespace game
