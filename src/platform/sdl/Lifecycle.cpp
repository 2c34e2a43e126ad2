#include "platform/sdl/Lifecycle.h"

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/EventRouter.h"

namespace hp::sdl {

void Lifecycle::toBackground() {
    // Focus lost and minimised often arrive together: act once.
    if (background_) return;
    background_ = true;
    router_.releaseAll();
    audio_.pause();
    engine_.saved().flush();
    pressPauseButton();
}

void Lifecycle::toForeground() {
    if (!background_) return;
    background_ = false;
    audio_.resume();
}

void Lifecycle::pressPauseButton() {
    const std::string& path = engine_.settings().pauseButton;
    Scene* scene = engine_.scene();
    if (path.empty() || !scene) return;
    GameObject* button = scene->findPath(path);
    // Menus have none, and a paused level hides it: then there is nothing to press.
    if (button && button->alive() && button->ui() && button->ui()->kind == UiKind::Button)
        engine_.input().click(*button);
}

} // namespace hp::sdl
