#include "creatures/FloatingStoneScript.h"

#include "platform/engine/Engine.h"
#include "shell/Vocabulary.h"

#include <cstdint>

namespace game {

namespace {
// Physics steps summed in floats fall a hair short of their exact total; 2.0 s of
// contact must be enough to break the stone.
constexpr float kSumSlack = 1e-4f;

// A contact may blink off for a step or two while the stone turns under the player's
// feet. Such a blink is no stepping off; its steps are no standing time either.
constexpr std::uint64_t kRejoinWithinSteps = 3;
} // namespace

void FloatingStoneScript::start() {
    value = deltaTime() / 5;
    const float h = gameObject().position().y;
    min = h - kReach;
    max = h + kReach;
}

bool FloatingStoneScript::bridgesABlink() {
    if (!partedAtStep) return false;
    const std::uint64_t apart = engine().physicsSteps() - *partedAtStep;
    partedAtStep.reset();
    if (apart > kRejoinWithinSteps) {
        timer = 0;
        return false;
    }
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
    if (other.compareTag(tag::Player)) partedAtStep = engine().physicsSteps();
}

void FloatingStoneScript::describe(hp::ClassBuilder<FloatingStoneScript>& c) {
    c.field("min", &FloatingStoneScript::min)
        .field("max", &FloatingStoneScript::max)
        .field("up", &FloatingStoneScript::up);
}

} // namespace game
