#include "shell/Loading.h"

#include "shell/Vocabulary.h"

namespace game {

void Loading::start() {
    timmer = 0;
}

void Loading::update() {
    timmer += deltaTime();
    // Exactly two seconds is not yet enough. scene stays as it is, so Play and Restart
    // keep returning to the same level until another one is chosen.
    if (timmer > kWaitSeconds) loadScene(scene != 0 ? scene : game::scene::FirstLevel);
}

void Loading::describe(hp::ClassBuilder<Loading>& c) {
    // timmer is run state, restarted by start; nothing for a designer to set.
    c.classState([] { scene = 0; });
}

} // namespace game
