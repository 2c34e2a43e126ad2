#include "creatures/FloatingStoneScript.h"

#include "shell/Vocabulary.h"

namespace game {

namespace {
// Physics steps summed in floats fall a hair short of their exact total; 2.0 s of
// contact must be enough to break the stone.
constexpr float kSumSlack = 1e-4f;
} // namespace

void FloatingStoneScript::start() {
    value = deltaTime() / 5;
    const float h = gameObject().position().y;
    min = h - kReach;
    max = h + kReach;
}

void FloatingStoneScript::onCollisionStay(hp::GameObject& other) {
    if (!other.compareTag(tag::Player)) return;
    timer += fixedDeltaTime();
    if (timer + kSumSlack >= kBreakAfter) destroy(gameObject());
}

void FloatingStoneScript::onCollisionExit(hp::GameObject& other) {
    if (other.compareTag(tag::Player)) timer = 0;
}

} // namespace game
