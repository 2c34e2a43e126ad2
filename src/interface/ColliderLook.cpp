/*
 * Looks up the animator parameter once at start, then copies the collider's state to it each
 * frame, if the object has both components.
 */
#include "interface/ColliderLook.h"

#include "platform/objects/GameObject.h"

namespace game {

void ColliderLook::start() {
    if (hp::Animator* animator = gameObject().animator())
        parameterId_ = animator->parameter(parameter);
}

void ColliderLook::update() {
    hp::Animator* animator = gameObject().animator();
    const hp::BoxCollider* box = gameObject().collider();
    if (animator && box) animator->setBool(parameterId_, box->enabled());
}

} // namespace game
