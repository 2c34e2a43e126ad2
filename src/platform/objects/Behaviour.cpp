/*
 * Forwards what a game behaviour asks for to its engine or to its object's scene, and keeps runs_,
 * the flag that says whether the update passes may reach it. The owner and engine pointers are
 * used without a null test, so GameObject must have adopted the behaviour before these calls are
 * made. Time, delayed calls and shared services go through the engine, while finding and spawning
 * go through the scene.
 */
#include "platform/objects/Behaviour.h"

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

namespace hp {

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Brought up to date before the scene is told, so that its response sees the new state.
    refreshRuns();
    owner_->scene().behaviourEnabledChanged(*this);
}

void Behaviour::refreshRuns() {
    // GameObject::refreshHierarchyActive calls this too, for changes that come from the object and
    // not from the behaviour.
    runs_ = started_ && enabled_ && owner_->alive();
}

bool Behaviour::isActiveAndEnabled() const {
    // Does not wait for start, unlike runs_, so it can be true while updates are still held back.
    return enabled_ && owner_->alive();
}

float Behaviour::deltaTime() const {
    return engine_->deltaTime();
}
float Behaviour::fixedDeltaTime() const {
    return engine_->fixedDeltaTime();
}
float Behaviour::timeScale() const {
    return engine_->timeScale();
}
void Behaviour::setTimeScale(float scale) {
    engine_->setTimeScale(scale);
}

void Behaviour::invoke(std::string_view method, float delay) {
    // The -1 stands where invokeRepeating passes its interval: this call has none.
    engine_->invoke(*this, method, delay, -1);
}
void Behaviour::invokeRepeating(std::string_view method, float firstDelay, float interval) {
    engine_->invoke(*this, method, firstDelay, interval);
}
void Behaviour::cancelInvoke() {
    engine_->cancelInvoke(*this);
}
void Behaviour::startSequence(Sequence sequence) {
    engine_->startSequence(*this, std::move(sequence));
}

GameObject* Behaviour::find(std::string_view name) const {
    return owner_->scene().find(name);
}
GameObject* Behaviour::findWithTag(std::string_view tag) const {
    return owner_->scene().findWithTag(tag);
}

GameObject* Behaviour::spawn(const TemplateRef& tmpl, Vec3 position, float rotationDegrees) const {
    // An empty reference spawns nothing, so callers must be ready for null.
    if (!tmpl) return nullptr;
    return owner_->scene().spawn(*tmpl.target, position, rotationDegrees);
}
GameObject* Behaviour::spawn(const TemplateRef& tmpl, Vec2 position, float rotationDegrees) const {
    if (!tmpl) return nullptr;
    // A flat position takes its depth from the template's root: with a root at z = 3, (1, 2)
    // becomes (1, 2, 3).
    return owner_->scene().spawn(
        *tmpl.target, Vec3{position.x, position.y, tmpl.target->root.position.z}, rotationDegrees);
}
void Behaviour::destroy(GameObject& object, float delay) const {
    object.scene().destroy(object, delay);
}
void Behaviour::loadScene(int index) const {
    engine_->loadScene(index);
}

SavedInts& Behaviour::saved() const {
    return engine_->saved();
}
Random& Behaviour::random() const {
    return engine_->random();
}
Services& Behaviour::services() const {
    return engine_->services();
}
const Settings& Behaviour::settings() const {
    return engine_->settings();
}

} // namespace hp
