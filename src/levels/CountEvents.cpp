/*
 * Records a yes or no and then asks for the next scene, in four classes of the same shape. Two
 * keep the answer in a static integer, which outlives the object that set it; the other two write
 * it to the saved integers. The answer is stored before loadScene is called, so it is in place
 * whenever the next scene starts.
 */
#include "levels/CountEvents.h"

#include "shell/Vocabulary.h"

#include "platform/SavedInts.h"

namespace game {

namespace {
constexpr int kYes = 1;
constexpr int kNo = 0;
} // namespace

void CountEventCow::start() {
    cowCount = kNo;
}

void CountEventCow::OnYes(int loadSceneNum) {
    cowCount = kYes;
    loadScene(loadSceneNum);
}

void CountEventCow::OnNo(int loadSceneNum) {
    cowCount = kNo;
    loadScene(loadSceneNum);
}

// The count belongs to the class and not to an instance, so its reset is handed over separately,
// as class state.
void CountEventCow::describe(hp::ClassBuilder<CountEventCow>& c) {
    c.sceneMethod("OnYes", &CountEventCow::OnYes)
        .sceneMethod("OnNo", &CountEventCow::OnNo)
        .classState([] { cowCount = 0; });
}

void CountEventScript::start() {
    horseCount = kNo;
}

void CountEventScript::OnYes(int loadSceneNum) {
    horseCount = kYes;
    loadScene(loadSceneNum);
}

void CountEventScript::OnNo(int loadSceneNum) {
    horseCount = kNo;
    loadScene(loadSceneNum);
}

void CountEventScript::describe(hp::ClassBuilder<CountEventScript>& c) {
    c.sceneMethod("OnYes", &CountEventScript::OnYes)
        .sceneMethod("OnNo", &CountEventScript::OnNo)
        .classState([] { horseCount = 0; });
}

// Unlike CountEventCow, this class has no start() that clears the answer: an earlier yes stays
// saved until another answer overwrites it.
void CowLevel::OnYes(int loadSceneNum) {
    saved().set(key::Cow, kYes);
    loadScene(loadSceneNum);
}

void CowLevel::OnNo(int loadSceneNum) {
    saved().set(key::Cow, kNo);
    loadScene(loadSceneNum);
}

void CowLevel::describe(hp::ClassBuilder<CowLevel>& c) {
    c.sceneMethod("OnYes", &CowLevel::OnYes).sceneMethod("OnNo", &CowLevel::OnNo);
}

void HorseLevel::OnYes(int loadSceneNum) {
    saved().set(key::Horse, kYes);
    loadScene(loadSceneNum);
}

void HorseLevel::OnNo(int loadSceneNum) {
    saved().set(key::Horse, kNo);
    loadScene(loadSceneNum);
}

void HorseLevel::describe(hp::ClassBuilder<HorseLevel>& c) {
    c.sceneMethod("OnYes", &HorseLevel::OnYes).sceneMethod("OnNo", &HorseLevel::OnNo);
}

} // namespace game
