#include "shell/PauseMenu.h"

#include "shell/Vocabulary.h"

namespace game {

namespace {
void show(const hp::ObjectRef& panel, bool on) {
    if (hp::GameObject* o = panel.get()) o->setActive(on);
}
} // namespace

bool PauseMenu::finishedOn(const hp::GameObject* canvas) {
    const PauseMenu* menu = canvas ? canvas->getBehaviour<PauseMenu>() : nullptr;
    return menu && menu->levelFinished();
}

void PauseMenu::start() {
    show(pausePanel, false);
    show(levelEnd, false);
}

void PauseMenu::update() {
    if (isPaused) {
        show(pausePanel, true);
        setTimeScale(0);
    } else {
        setTimeScale(1);
        show(pausePanel, false);
    }
}

// Through the loading scene, which reopens the level last chosen on the level select.
void PauseMenu::OnRestart() {
    leaveFor(scene::Loading);
}
void PauseMenu::GotoMainmenu() {
    leaveFor(scene::MainMenu);
}
// Straight to the bound scene; the level to restart stays the one chosen last.
void PauseMenu::GoToNextLevel(int loadSceneNum) {
    leaveFor(loadSceneNum);
}

void PauseMenu::leaveFor(int sceneIndex) {
    isPaused = false;
    setTimeScale(1);
    loadScene(sceneIndex);
}

void PauseMenu::describe(hp::ClassBuilder<PauseMenu>& c) {
    c.field("pausePanel", &PauseMenu::pausePanel)
        .field("levelEnd", &PauseMenu::levelEnd)
        .field("isPaused", &PauseMenu::isPaused)
        .method("PausePlease", &PauseMenu::PausePlease)
        .method("ResumePlease", &PauseMenu::ResumePlease)
        .method("OnRestart", &PauseMenu::OnRestart)
        .method("GotoMainmenu", &PauseMenu::GotoMainmenu)
        .sceneMethod("GoToNextLevel", &PauseMenu::GoToNextLevel)
        .method("ShowLevelEnd", &PauseMenu::ShowLevelEnd);
}

} // namespace game
