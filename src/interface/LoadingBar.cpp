#include "interface/LoadingBar.h"

#include "platform/Components.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void LoadingBar::show() {
    const Loading* waiting = loading.get();
    if (!waiting) return;
    const float done = wait > 0 ? std::clamp(waiting->timmer / wait, 0.0f, 1.0f) : 1.0f;
    if (hp::UiElement* b = bar.get()) b->fillAmount = done;
    if (hp::UiElement* l = label.get())
        l->text = std::to_string(static_cast<int>(std::floor(done * 100))) + "%";
}

void LoadingBar::describe(hp::ClassBuilder<LoadingBar>& c) {
    c.field("loading", &LoadingBar::loading)
        .field("bar", &LoadingBar::bar)
        .field("label", &LoadingBar::label)
        .field("wait", &LoadingBar::wait)
        .validate([](const LoadingBar& b, hp::FieldContext& ctx) {
            if (b.wait < 0) ctx.error("wait: must not be negative");
        });
}

} // namespace game
