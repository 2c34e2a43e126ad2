#include "interface/ColliderLook.h"

#include "platform/GameObject.h"

namespace game {

void ColliderLook::update() {
    hp::Animator* animator = gameObject().animator();
    const hp::BoxCollider* box = gameObject().collider();
    if (animator && box) animator->setBool(parameter, box->enabled());
}

} // namespace game
