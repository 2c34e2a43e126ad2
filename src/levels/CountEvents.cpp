/*
 * Records yes or no to the cow's and the horse's questions and works out whether each counts as
 * helped. Two classes keep the answer in static members, which last from scene to scene while the
 * program runs; the other two write it to the saved integers. cowHelped() and horseHelped()
 * combine both sources, and the answered flag decides when the saved one may speak.
 */
#include "levels/CountEvents.h"

#include "shell/Vocabulary.h"

#include "platform/base/SavedInts.h"

namespace game {

namespace {
constexpr int kYes = 1;
constexpr int kNo = 0;

// Sets the pair together: a value of 0 alone cannot tell a no from a question not yet answered.
void answer(int& flag, bool& answered, int value) {
    flag = value;
    answered = true;
}
} // namespace

void CountEventCow::start() {
    // Entering the scene withdraws the answer of this run, so until a new one is given the saved
    // integer counts again.
    cowCount = kNo;
    answered = false;
}

void CountEventCow::RecordYes() {
    answer(cowCount, answered, kYes);
}
void CountEventCow::RecordNo() {
    answer(cowCount, answered, kNo);
}

void CountEventCow::OnYes(int loadSceneNum) {
    // Recorded before the scene change is asked for, so the answer is already in place for the
    // next scene.
    RecordYes();
    loadScene(loadSceneNum);
}

void CountEventCow::OnNo(int loadSceneNum) {
    RecordNo();
    loadScene(loadSceneNum);
}

void CountEventCow::describe(hp::ClassBuilder<CountEventCow>& c) {
    c.sceneMethod("OnYes", &CountEventCow::OnYes)
        .sceneMethod("OnNo", &CountEventCow::OnNo)
        .method("RecordYes", &CountEventCow::RecordYes)
        .method("RecordNo", &CountEventCow::RecordNo)
        .classState([] {
            cowCount = 0;
            answered = false;
        });
}

void CountEventScript::start() {
    horseCount = kNo;
    answered = false;
}

void CountEventScript::RecordYes() {
    answer(horseCount, answered, kYes);
}
void CountEventScript::RecordNo() {
    answer(horseCount, answered, kNo);
}

void CountEventScript::OnYes(int loadSceneNum) {
    RecordYes();
    loadScene(loadSceneNum);
}

void CountEventScript::OnNo(int loadSceneNum) {
    RecordNo();
    loadScene(loadSceneNum);
}

void CountEventScript::describe(hp::ClassBuilder<CountEventScript>& c) {
    c.sceneMethod("OnYes", &CountEventScript::OnYes)
        .sceneMethod("OnNo", &CountEventScript::OnNo)
        .method("RecordYes", &CountEventScript::RecordYes)
        .method("RecordNo", &CountEventScript::RecordNo)
        .classState([] {
            horseCount = 0;
            answered = false;
        });
}

void CowLevel::RecordYes() {
    // Unlike the static answers, this one has no answered flag and no reset on entering a scene:
    // it stands until the next yes or no overwrites it.
    saved().set(key::Cow, kYes);
}
void CowLevel::RecordNo() {
    saved().set(key::Cow, kNo);
}

void CowLevel::OnYes(int loadSceneNum) {
    RecordYes();
    loadScene(loadSceneNum);
}

void CowLevel::OnNo(int loadSceneNum) {
    RecordNo();
    loadScene(loadSceneNum);
}

void CowLevel::describe(hp::ClassBuilder<CowLevel>& c) {
    c.sceneMethod("OnYes", &CowLevel::OnYes)
        .sceneMethod("OnNo", &CowLevel::OnNo)
        .method("RecordYes", &CowLevel::RecordYes)
        .method("RecordNo", &CowLevel::RecordNo);
}

void HorseLevel::RecordYes() {
    saved().set(key::Horse, kYes);
}
void HorseLevel::RecordNo() {
    saved().set(key::Horse, kNo);
}

void HorseLevel::OnYes(int loadSceneNum) {
    RecordYes();
    loadScene(loadSceneNum);
}

void HorseLevel::OnNo(int loadSceneNum) {
    RecordNo();
    loadScene(loadSceneNum);
}

void HorseLevel::describe(hp::ClassBuilder<HorseLevel>& c) {
    c.sceneMethod("OnYes", &HorseLevel::OnYes)
        .sceneMethod("OnNo", &HorseLevel::OnNo)
        .method("RecordYes", &HorseLevel::RecordYes)
        .method("RecordNo", &HorseLevel::RecordNo);
}

namespace {
// This visit's answer, else the one saved by an earlier visit.
bool helped(int now, bool answered, int remembered) {
    // With 1 saved, a fresh no (now 0, answered true) gives false, while no answer yet (now 0,
    // answered false) gives true. A fresh yes wins whatever is saved.
    return now >= kYes || (!answered && remembered >= kYes);
}
} // namespace

bool cowHelped(const hp::SavedInts& saved) {
    // The static answer and the saved one come from different classes, CountEventCow and CowLevel,
    // and meet only here.
    return helped(CountEventCow::cowCount, CountEventCow::answered, saved.get(key::Cow));
}

bool horseHelped(const hp::SavedInts& saved) {
    return helped(CountEventScript::horseCount, CountEventScript::answered, saved.get(key::Horse));
}

} // namespace game
