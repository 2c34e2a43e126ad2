/*
 * Fills a loading screen's bar while the next scene is prepared in timed slices. Each frame runs
 * prepare() before show(), so the figure drawn includes that frame's slice, and ready_ carries the
 * progress from one frame to the next.
 */
#include "interface/LoadingBar.h"

#include "platform/engine/Services.h"
#include "platform/objects/Components.h"
#include "shell/Vocabulary.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void LoadingBar::start() {
    ready_ = 0;
    prepare();
    show();
}

void LoadingBar::update() {
    prepare();
    show();
}

void LoadingBar::prepare() {
    if (ready_ >= 1) return;
    // The scene the wait opens.
    const int next = Loading::scene != 0 ? Loading::scene : game::scene::FirstLevel;
    ready_ = services().preparation().prepare(next, kSliceSeconds);
}

void LoadingBar::show() {
    const Loading* waiting = loading.get();
    if (!waiting) return;
    const float waited = wait > 0 ? std::clamp(waiting->timmer / wait, 0.0f, 1.0f) : 1.0f;
    // With wait 2, timmer 1.2 and ready_ 0.5, waited is 0.6, done is 0.5 and the label reads 50%.
    const float done = std::min(waited, ready_);
    if (hp::UiElement* b = bar.get()) b->fillAmount = done;
    if (hp::UiElement* l = label.get())
        l->text = std::to_string(static_cast<int>(std::floor(done * 100))) + "%";
}

void LoadingBar::describe(hp::ClassBuilder<LoadingBar>& c) {
    c.field("loading", &LoadingBar::loading)
        .field("bar", &LoadingBar::bar)
        .field("label", &LoadingBar::label)
        .field("wait", &LoadingBar::wait, hp::FieldRange{0, 60});
}

} // namespace game
