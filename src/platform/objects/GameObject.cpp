/*
 * Implements the objects of a scene as a tree, with their components and behaviours. Placing is
 * stored relative to the parent and worked out in world terms by walking up, while the active
 * state is cached and pushed down. Moves made by the game go to the physics bodies through
 * transformChanged, and the simulation's results come back through physicsMoved. To turn a kept
 * object into a fresh copy, reuse and copyPartsOf come first and adoptBehaviours last, since it
 * numbers the behaviours from the new order and registers them with the engine.
 */
#include "platform/objects/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Scene.h"
#include "platform/world/Physics.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace hp {

ObjectRef::ObjectRef(const GameObject* object) {
    // A null object leaves the reference empty. Otherwise the scene's serial and the object's id
    // are kept, not the pointer.
    if (object) *this = ObjectRef(object->scene().serial(), object->id());
}

// Looks the object up afresh on every call, so a reference may outlive its scene or object and
// then reads as null. An object marked destroyed also reads as null while the scene still holds
// it.
GameObject* ObjectRef::get() const {
    if (!id_.valid()) return nullptr;
    Scene* s = Scene::bySerial(scene_);
    if (!s) return nullptr;
    GameObject* o = s->get(id_);
    return o && !o->isDestroyed() ? o : nullptr;
}

namespace {
// One count for every scene is still increasing within each; atomic, since a scene may be
// built off the main thread.
std::atomic<std::uint64_t> g_nextOrder{1};
} // namespace

// Relaxed order is enough for the count: the numbers must only be distinct and rising, and no
// other data is passed between threads through it.
GameObject::GameObject(Scene& scene, ObjectId id, std::string name)
    : scene_(&scene), id_(id), name_(std::move(name)),
      order_(g_nextOrder.fetch_add(1, std::memory_order_relaxed)) {}
GameObject::~GameObject() = default;

void GameObject::refreshHierarchyActive() {
    // The parent's cached flag must already be current, which is why the walk goes from the top
    // down. Under an inactive parent this is false, yet active_ keeps the object's own setting for
    // when the parent returns.
    hierarchyActive_ = active_ && (!parent_ || parent_->hierarchyActive_);
    for (auto& b : behaviours_)
        b->refreshRuns();
    for (auto* c : children_)
        c->refreshHierarchyActive();
}

void GameObject::setActive(bool active) {
    if (active_ == active || destroyed_) return;
    // Read before the change, so the scene is told only when the effective state flips. Switching
    // on a child of an inactive parent stores the setting and sends nothing.
    const bool wasLive = activeInHierarchy();
    active_ = active;
    refreshHierarchyActive();
    if (wasLive != activeInHierarchy()) scene_->activationChanged(*this);
}

// Searches direct children only, and the first of several with one name wins. Destroyed ones are
// skipped, so a live child with the same name can still be found.
GameObject* GameObject::child(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name && !c->destroyed_) return c;
    return nullptr;
}

std::pair<std::string_view, std::string_view> GameObject::splitPath(std::string_view path) {
    const auto slash = path.find('/');
    // "a/b/c" splits into "a" and "b/c". Without a slash the rest is empty, which ends the loop in
    // descendant.
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

GameObject* GameObject::descendant(std::string_view path) {
    GameObject* at = this;
    // An empty path gives this object itself, and a step that is not found ends the walk with
    // null.
    while (at && !path.empty()) {
        const auto [first, rest] = splitPath(path);
        at = at->child(first);
        path = rest;
    }
    return at;
}

std::string GameObject::path() const {
    // The root's name comes first, whereas descendant expects a path that starts below the object
    // it is called on.
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void GameObject::setParent(GameObject* parent) {
    assert(!parent_ && "objects are parented once, when built");
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    // The active state depends on the parent, so this object and all below it are worked out
    // again. The local placing is kept, and from now on counts from the parent.
    refreshHierarchyActive();
}

void GameObject::setLocalPosition(Vec3 p) {
    local_ = p;
    transformChanged();
}

Vec3 GameObject::position() const {
    if (!parent_) return local_;
    const Vec3 base = parent_->position();
    const Vec2 offset = rotate(local_.xy(), parent_->rotation());
    // The local offset is turned by the parent's world rotation; depth is only added. With an
    // unturned parent at (10, 5, 1), a local (2, 0, 3) stands at (12, 5, 4).
    return {base.x + offset.x, base.y + offset.y, base.z + local_.z};
}

void GameObject::setPosition(Vec3 p) {
    if (!parent_) {
        local_ = p;
    } else {
        const Vec3 base = parent_->position();
        // Undoes position() in reverse order: first take off the parent's place, then turn back by
        // its rotation. With an unturned parent at (10, 5), a world (12, 5) becomes a local (2,
        // 0).
        const Vec2 local = rotate(Vec2{p.x - base.x, p.y - base.y}, -parent_->rotation());
        local_ = {local.x, local.y, p.z - base.z};
    }
    transformChanged();
}

void GameObject::translate(Vec2 d) {
    // Goes through the world position, so d follows the world's axes even under a turned parent.
    const Vec3 p = position();
    setPosition(Vec3{p.x + d.x, p.y + d.y, p.z});
}

float GameObject::rotation() const {
    // Degrees are summed and not wrapped: 270 under 180 gives 450.
    return parent_ ? parent_->rotation() + rotation_ : rotation_;
}

void GameObject::setLocalRotation(float degrees) {
    rotation_ = degrees;
    transformChanged();
}

void GameObject::transformChanged() {
    if (b2body_) scene_->physics().syncTransform(*this);
    // The children's local values are unchanged, but their world placing hangs on this one, so
    // bodies further down must be moved too.
    for (auto* c : children_)
        c->transformChanged();
}

void GameObject::physicsMoved(Vec2 worldPos, float worldRotation) {
    // Written back from the simulation: the body already stands there.
    if (!parent_) {
        // Only x and y are written: the simulation is flat, so the depth stays as the game set it.
        local_.x = worldPos.x;
        local_.y = worldPos.y;
        rotation_ = worldRotation;
    } else {
        const Vec3 base = parent_->position();
        const Vec2 local =
            rotate(Vec2{worldPos.x - base.x, worldPos.y - base.y}, -parent_->rotation());
        local_.x = local.x;
        local_.y = local.y;
        rotation_ = worldRotation - parent_->rotation();
    }
    // Starts at the children, since transformChanged on this object would send the body its own
    // placing again.
    for (auto* c : children_)
        c->transformChanged();
}

Sprite& GameObject::addSprite() {
    // A repeated call returns the sprite already there with its settings, so earlier references
    // stay valid. The other single components below do the same.
    if (!sprite_) sprite_ = std::make_unique<Sprite>();
    return *sprite_;
}
Animator& GameObject::addAnimator() {
    if (!animator_) animator_ = std::make_unique<Animator>();
    return *animator_;
}
RigidBody& GameObject::addBody(BodyType type) {
    if (!body_) {
        body_ = std::make_unique<RigidBody>();
        body_->owner_ = this;
    }
    // Set on repeated calls too, so the latest type wins while mass and the other settings stay.
    body_->type = type;
    return *body_;
}
AudioSource& GameObject::addAudio() {
    if (!audio_) {
        audio_ = std::make_unique<AudioSource>();
        audio_->owner_ = this;
    }
    return *audio_;
}
Camera& GameObject::addCamera() {
    if (!camera_) camera_ = std::make_unique<Camera>();
    return *camera_;
}
UiElement& GameObject::addUi(UiKind kind) {
    if (!ui_) ui_ = std::make_unique<UiElement>();
    ui_->kind = kind;
    // A label the game fills with a phrase ("best 1:05", set as a level ends) takes its
    // words into this room, not into new room in the middle of play.
    if (kind == UiKind::Text) ui_->phraseWords.reserve(2);
    return *ui_;
}
ParticleBurst& GameObject::addParticles() {
    if (!particles_) particles_ = std::make_unique<ParticleBurst>();
    return *particles_;
}
BoxCollider& GameObject::addCollider(Vec2 size, Vec2 offset, bool trigger) {
    // Each call adds another collider. They are held by pointer, so the returned reference
    // survives growth of the list.
    auto c = std::make_unique<BoxCollider>();
    c->size = size;
    c->offset = offset;
    c->trigger = trigger;
    c->owner_ = this;
    colliders_.push_back(std::move(c));
    return *colliders_.back();
}

Bounds GameObject::spriteBounds() const {
    if (!sprite_) return {};
    const Vec3 p = position();
    const float r = rotation() * kDegToRad;
    // Gives the upright box around the turned sprite; absolute values keep its extents from going
    // negative. A 4 by 2 sprite at 90 degrees has c = 0 and s = 1, so hw = 1 and hh = 2.
    const float c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
    const float hw = 0.5f * (sprite_->size.x * c + sprite_->size.y * s);
    const float hh = 0.5f * (sprite_->size.x * s + sprite_->size.y * c);
    return {{p.x - hw, p.y - hh}, {p.x + hw, p.y + hh}};
}

Behaviour& GameObject::addBehaviour(std::unique_ptr<Behaviour> behaviour, const ClassInfo& info) {
    // Taken before the move, which leaves the pointer empty.
    Behaviour& b = *behaviour;
    behaviours_.push_back(std::move(behaviour));
    adopt(b, info, behaviours_.size() - 1);
    return b;
}

void GameObject::adopt(Behaviour& b, const ClassInfo& info, std::size_t index) {
    b.owner_ = this;
    b.engine_ = &scene_->engine();
    b.info_ = &info;
    // Room for 2^16 behaviours an object; scene order is the high part.
    assert(index < (1u << 16));
    // Sorts by object first and by slot second: order 3 and index 2 give 3 * 65536 + 2 = 196610.
    b.runOrder_ = order_ << 16 | index;
    // One copied from a prototype starts afresh too.
    b.awoken_ = b.started_ = b.enableNotified_ = b.runs_ = b.unregistered_ = false;
    // The order of the tests matters: the count rises only for classes that hear triggers, and
    // physics is told only at the step from 0 to 1, if a body already exists.
    if (info.hearsTriggers && triggerHearers_++ == 0 && b2body_)
        scene_->physics().startedHearing(*this);
    // Comes last, so that the engine receives a behaviour whose owner, class and order are all
    // set.
    scene_->engine().registerBehaviour(b);
}

void GameObject::reuse(ObjectId id, const std::string& name) {
    // Physics left its own bookkeeping as attach expects it when it detached the body.
    assert(!b2body_ && !moveQueued_ && !bodyMoving_ && !triggerDirty_);
    // Components, colliders and behaviours are not cleared here, so copyPartsOf can assign over
    // them and keep their storage.
    id_ = id;
    name_ = name;
    active_ = hierarchyActive_ = true;
    destroyed_ = false;
    parent_ = nullptr;
    children_.clear();
    local_ = {};
    rotation_ = 0;
    // adoptBehaviours counts again from zero; a leftover count would keep physics from being told
    // of the first hearer.
    triggerHearers_ = 0;
    // A new number sorts the object after those made before, just as a newly built one.
    order_ = g_nextOrder.fetch_add(1, std::memory_order_relaxed);
}

namespace {
// A component like `from`'s, or none: assigned where one is kept, so its strings and lists
// keep their room.
template <class T> void copyPart(std::unique_ptr<T>& mine, const T* from) {
    if (!from)
        mine.reset();
    else if (mine)
        *mine = *from;
    else
        mine = std::make_unique<T>(*from);
}
} // namespace

void GameObject::copyPartsOf(const GameObject& from) {
    tag_ = from.tag_;
    copyPart(sprite_, from.sprite());
    copyPart(animator_, from.animator());
    copyPart(body_, from.body());
    // The copy brought the prototype's owner along. Left so, velocity and force calls would act on
    // the prototype's body.
    if (body_) body_->owner_ = this;
    copyPart(audio_, from.audio());
    if (audio_) audio_->owner_ = this;
    copyPart(camera_, from.camera());
    copyPart(ui_, from.ui());
    copyPart(particles_, from.particles());

    // Drops surplus colliders and adds empty slots, which the loop then fills.
    colliders_.resize(from.colliders_.size());
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        if (!colliders_[i]) colliders_[i] = std::make_unique<BoxCollider>();
        BoxCollider& c = *colliders_[i];
        const BoxCollider& f = *from.colliders_[i];
        c.size = f.size;
        c.offset = f.offset;
        c.trigger = f.trigger;
        c.enabled_ = f.enabled_;
        c.owner_ = this;
        // A fixture belongs to one body, so it is never taken over from the prototype. While it is
        // null, setEnabled and resize change only the stored values.
        c.fixture_ = nullptr;
        c.serial_ = 0;
    }

    // Kept behaviours of the same classes, in the same order, take the prototype's fields
    // by assignment; anything else is copied afresh.
    bool kept = behaviours_.size() == from.behaviours_.size();
    // Classes are compared by the address of their ClassInfo. One mismatch, or one class without
    // an assign function, sends the whole list to the fresh copy below.
    for (std::size_t i = 0; kept && i < behaviours_.size(); ++i)
        kept = &behaviours_[i]->classInfo() == &from.behaviours_[i]->classInfo() &&
               behaviours_[i]->classInfo().assign;
    if (kept) {
        for (std::size_t i = 0; i < behaviours_.size(); ++i)
            from.behaviours_[i]->classInfo().assign(*behaviours_[i], *from.behaviours_[i]);
    } else {
        behaviours_.clear();
        for (auto& b : from.behaviours_)
            behaviours_.push_back(b->classInfo().copy(*b));
    }
    // Theirs until adopted, and never run before: nothing reads them but this object.
    for (auto& b : behaviours_) {
        b->owner_ = this;
        b->awoken_ = b->started_ = b->enableNotified_ = b->runs_ = false;
    }
}

void GameObject::adoptBehaviours() {
    // The slot gives the index, so the copy's behaviours run in the prototype's order.
    for (std::size_t i = 0; i < behaviours_.size(); ++i)
        adopt(*behaviours_[i], behaviours_[i]->classInfo(), i);
}

void GameObject::sendMessage(std::string_view method) {
    // Index loop: a receiver may add behaviours to this object.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour& b = *behaviours_[i];
        // Behaviours without such a method are passed over.
        if (const MethodInfo* m = b.classInfo().method(method)) m->call(b, 0);
        // A receiver may have destroyed this object, and then the remaining behaviours hear
        // nothing.
        if (destroyed_) return;
    }
}

void BoxCollider::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (fixture_) owner_->scene().physics().colliderChanged(*this);
}

void BoxCollider::resize(Vec2 newSize, Vec2 newOffset) {
    size = newSize;
    offset = newOffset;
    if (fixture_) owner_->scene().physics().colliderResized(*this);
}

Vec2 RigidBody::velocity() const {
    // Without a body in the simulation the velocity reads as zero, and one that is set is dropped,
    // not kept for later.
    if (!owner_->b2body_) return {};
    const b2Vec2 v = owner_->b2body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody::setVelocity(Vec2 v) {
    if (owner_->b2body_) owner_->b2body_->SetLinearVelocity({v.x, v.y});
}

void RigidBody::addForce(Vec2 force, ForceMode mode) {
    b2Body* body = owner_->b2body_;
    // Box2D moves only dynamic bodies by force, so for the other types the call does nothing.
    if (!body || type != BodyType::Dynamic) return;
    // The true passed in both calls wakes a sleeping body, which would otherwise ignore the push.
    if (mode == ForceMode::Impulse)
        body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        body->ApplyForceToCenter({force.x, force.y}, true);
}

void Animator::setStates(std::vector<AnimatorState> states) {
    states_ = std::move(states);
    // Rebuilt together with states_, because currentImage reads both by the same index. Names and
    // values are kept, so ids handed out earlier still hold.
    conditions_.clear();
    for (const AnimatorState& state : states_) {
        auto& resolved = conditions_.emplace_back();
        for (const auto& [name, value] : state.when)
            resolved.push_back({parameter(name), value});
    }
}

int Animator::parameter(std::string_view name) {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    // Both lists grow together, so one id serves for either. A new parameter starts false.
    names_.emplace_back(name);
    values_.push_back(0);
    return static_cast<int>(names_.size() - 1);
}

// Unlike parameter(), this never adds the name it is asked for.
bool Animator::getBool(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return values_[i] != 0;
    return false;
}

const std::string* Animator::currentImage() const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const auto& when = conditions_[i];
        // A state without conditions always matches and hides those after it, so it belongs last.
        // If "jump" is listed before "run" and both are true, the picture for "jump" is returned.
        const bool match = std::all_of(when.begin(), when.end(), [this](const Condition& c) {
            return (values_[static_cast<std::size_t>(c.parameter)] != 0) == c.value;
        });
        if (match) return &states_[i].image;
    }
    return nullptr;
}

void AudioSource::play(const SoundRef& sound) {
    // An empty reference plays nothing, so a sound field left unset needs no test by the caller.
    if (!sound) return;
    owner_->scene().engine().services().audio().play(sound.name, volume);
}

void ButtonCall::invoke() const {
    // Resolved at each call, so a button whose target has been destroyed does nothing.
    GameObject* o = target.get();
    if (!o) return;
    // Must be tested before method, which is null here as well; otherwise the call would be taken
    // for SetActive.
    if (setsEnabled) {
        for (std::size_t i = 0; i < o->behaviours().size(); ++i)
            if (Behaviour& b = *o->behaviours()[i]; &b.classInfo() == behaviour)
                b.setEnabled(arg != 0);
        return;
    }
    if (!method) {
        o->setActive(arg != 0);
        return;
    }
    // With no type given, the method is looked up by name in each behaviour's own class, and every
    // behaviour that has it is called.
    if (!behaviour) {
        for (std::size_t i = 0; i < o->behaviours().size(); ++i) {
            Behaviour& b = *o->behaviours()[i];
            if (const MethodInfo* m = b.classInfo().method(method->name)) m->call(b, arg);
        }
        return;
    }
    for (std::size_t i = 0; i < o->behaviours().size(); ++i) {
        Behaviour& b = *o->behaviours()[i];
        // With a type given, only the first behaviour of exactly that class is called.
        if (&b.classInfo() == behaviour) {
            method->call(b, arg);
            return;
        }
    }
}

} // namespace hp
