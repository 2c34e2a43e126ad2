#pragma once

#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace game {

// The pause menu and level-end panel on the scene's "Canvas" object. While it runs it
// owns the time scale: 0 when paused, 1 otherwise, written every frame.
class PauseMenu final : public hp::Behaviour {
  public:
    hp::ObjectRef pausePanel;
    hp::ObjectRef levelEnd;
    bool isPaused = false;

    void start() override;
    void update() override;

    // The panel and the time scale follow on the next frame.
    void PausePlease() { isPaused = true; }
    void ResumePlease() { isPaused = false; }
    void OnRestart();
    void GotoMainmenu();
    void GoToNextLevel(int loadSceneNum);

    // Only shows the panel: the level runs on behind it.
    void ShowLevelEnd() {
        if (hp::GameObject* panel = levelEnd.get()) panel->setActive(true);
    }

    static void describe(hp::ClassBuilder<PauseMenu>& c);

  private:
    void leaveFor(int sceneIndex);
};

} // namespace game
