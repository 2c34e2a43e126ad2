#pragma once

#include "platform/objects/GameObject.h"
#include "platform/objects/Registry.h"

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

    // The panel and the time scale follow on the next frame. Switched off (a level not yet
    // started), the menu does not hold the game at all, so a pause asked then is dropped:
    // kept, it would open the level straight into the pause panel.
    void PausePlease() {
        if (enabled()) isPaused = true;
    }
    void ResumePlease() { isPaused = false; }
    void OnRestart();
    void GotoMainmenu();
    void GoToNextLevel(int loadSceneNum);

    // Only shows the panel: the level runs on behind it.
    void ShowLevelEnd() {
        finished_ = true;
        if (hp::GameObject* panel = levelEnd.get()) panel->setActive(true);
    }

    // From the level end on the level is won: the run can no longer be lost, so nothing
    // may cover the panel's way on.
    bool levelFinished() const { return finished_; }
    // The same, asked of the scene's "Canvas" object; false without one.
    static bool finishedOn(const hp::GameObject* canvas);
    static bool finishedOn(const hp::ObjectRef& canvas) { return finishedOn(canvas.get()); }

    static void describe(hp::ClassBuilder<PauseMenu>& c);

  private:
    void leaveFor(int sceneIndex);

    bool finished_ = false;
};

} // namespace game
