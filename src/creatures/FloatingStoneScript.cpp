#include "creatures/FloatingStoneScript.h"

#include "platform/Engine.h"
#include "shell/Vocabulary.h"

namespace game {

namespace {
// Physics steps summed in floats fall a hair short of their exact total; 2.0 s of
// contact must be enough to break the stone.
constexpr float kSumSlack = 1e-4f;

// A stone moved frame by frame is a teleported static body to the physics: while it sinks,
// the player standing on it is held where it was until the gap opens, drops back onto it
// and lands again, a few steps later. Such a blink is no stepping off, and its time counts.
constexpr double kRejoinWithin = 0.15;
} // namespace

void FloatingStoneScript::start() {
    value = deltaTime() / 5;
    const float h = gameObject().position().y;
    min = h - kReach;
    max = h + kReach;
}

bool FloatingStoneScript::bridgesABlink() {
    if (!partedAt) return false;
    const double apart = engine().time() - *partedAt;
    partedAt.reset();
    if (apart > kRejoinWithin) {
        timer = 0;
        return false;
    }
    timer += static_cast<float>(apart);
    return true;
}

void FloatingStoneScript::countContactStep() {
    timer += fixedDeltaTime();
    if (timer + kSumSlack >= kBreakAfter) destroy(gameObject());
}

void FloatingStoneScript::onCollisionEnter(hp::GameObject& other) {
    // A new contact counts from its first continuing step; one after a blink goes on counting.
    if (other.compareTag(tag::Player) && bridgesABlink()) countContactStep();
}

void FloatingStoneScript::onCollisionStay(hp::GameObject& other) {
    if (other.compareTag(tag::Player)) countContactStep();
}

void FloatingStoneScript::onCollisionExit(hp::GameObject& other) {
    if (other.compareTag(tag::Player)) partedAt = engine().time();
}

} // namespace game
