#include "shell/Loading.h"

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Components.h"
#include "shell/Vocabulary.h"

#include <algorithm>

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

void LoadingTip::start() {
    hp::UiElement* text = label.get();
    if (!text) return;
    const int next = Loading::scene != 0 ? Loading::scene : game::scene::FirstLevel;
    auto among = [next](const std::vector<int>& scenes) {
        return std::find(scenes.begin(), scenes.end(), next) != scenes.end();
    };
    const bool house = next == scene::house(engine().content().sceneCount());
    const std::vector<std::string>& tips = among(walkingScenes) ? walkingTips
                                           : house              ? houseTips
                                                                : stillTips;
    // Each visit the next tip of its kind, in turn: the game's random numbers are the
    // levels' own, and a tip must not change what a seed plays.
    const std::size_t turn = visits_++;
    // No tip of that kind: the label stays empty rather than tell her something untrue.
    text->text = tips.empty() ? std::string{} : tips[turn % tips.size()];
}

void LoadingTip::describe(hp::ClassBuilder<LoadingTip>& c) {
    c.field("label", &LoadingTip::label)
        .field("walkingScenes", &LoadingTip::walkingScenes)
        .field("walkingTips", &LoadingTip::walkingTips)
        .field("stillTips", &LoadingTip::stillTips)
        .field("houseTips", &LoadingTip::houseTips)
        .classState([] { visits_ = 0; });
}

} // namespace game
