/*
 * Swings an element sideways around its resting x with a sine that fades to nothing. Start() sets
 * left_ to the full time, update() counts it down, and left_ above zero is what marks a shake as
 * running.
 */
#include "interface/Shake.h"

#include "interface/PlaySound.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {
constexpr float kWobblesPerSecond = 14;
}

void Shake::Start() {
    hp::UiElement* ui = gameObject().ui();
    if (!ui) return;
    // Taken only at rest: during a shake rect.x includes the swing, and a restart would make that
    // offset the new home.
    if (left_ <= 0) homeX_ = ui->rect.x;
    left_ = seconds;
    playSound(gameObject(), sound);
}

void Shake::update() {
    if (left_ <= 0) return;
    hp::UiElement* ui = gameObject().ui();
    if (!ui) return;
    left_ -= deltaTime();
    if (left_ <= 0 || seconds <= 0) {
        left_ = 0;
        ui->rect.x = homeX_;
        return;
    }
    const float t = seconds - left_;
    // The swing shrinks with the time left: at 10 pixels, halfway through, it reaches at most 5.
    ui->rect.x = homeX_ + pixels * (left_ / seconds) *
                              std::sin(2 * std::numbers::pi_v<float> * kWobblesPerSecond * t);
}

void Shake::describe(hp::ClassBuilder<Shake>& c) {
    c.field("seconds", &Shake::seconds, hp::FieldRange{0, 60})
        .field("pixels", &Shake::pixels)
        .field("sound", &Shake::sound)
        .method("Start", &Shake::Start);
}

} // namespace game
