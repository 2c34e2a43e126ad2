#pragma once

#include "platform/GameObject.h"
#include "platform/Registry.h"

namespace game {

// The pause menu and level-end panel on the scene's "Canvas" object.
class PauseMenu final : public hp::Behaviour {
public:
    hp::ObjectRef pausePanel;
    hp::ObjectRef levelEnd;
    bool isPaused = false;

    // Only shows the panel: the level runs on behind it.
    void ShowLevelEnd() {
        if (hp::GameObject* panel = levelEnd.get()) panel->setActive(true);
    }

    static void describe(hp::ClassBuilder<PauseMenu>& c);
};

} // namespace game
