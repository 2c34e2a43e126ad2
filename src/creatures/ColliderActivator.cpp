/*
 * Two sequences take turns, each waiting, switching the box collider and then starting the other,
 * so the blink keeps itself going; without a collider the switching does nothing.
 */
#include "creatures/ColliderActivator.h"

#include "platform/objects/GameObject.h"

namespace game {

hp::Sequence ColliderActivator::ActivateCollider() {
    co_await hp::wait(kOffFor);
    switchCollider(true);
    startSequence(DeactivateCollider());
}

hp::Sequence ColliderActivator::DeactivateCollider() {
    co_await hp::wait(kOnFor);
    switchCollider(false);
    startSequence(ActivateCollider());
}

void ColliderActivator::switchCollider(bool on) {
    if (hp::BoxCollider* box = gameObject().collider()) box->setEnabled(on);
}

} // namespace game
