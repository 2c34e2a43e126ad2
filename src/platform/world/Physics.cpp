#include "platform/world/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace hp {

namespace {
BoxCollider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<BoxCollider*>(f->GetUserData().pointer);
}

std::uint64_t pairKey(std::uint64_t a, std::uint64_t b) {
    if (a > b) std::swap(a, b);
    return (a << 32) ^ b;
}

// Room in a list the steps fill for twice the `bodies` there are, and for a busy level's
// worth at the least, grown fourfold: the lists reach their size as the scene is built, and
// the spawns of play fit in what it left.
template <class T> void keepRoom(std::vector<T>& list, std::size_t bodies) {
    constexpr std::size_t kBusyLevel = 256;
    if (list.capacity() < 2 * bodies) list.reserve(std::max(4 * bodies, kBusyLevel));
}

b2BodyType toBox2D(BodyType t) {
    switch (t) {
    case BodyType::Dynamic:
        return b2_dynamicBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    }
    return b2_staticBody;
}
} // namespace

Physics::Physics(Scene& scene, Vec2 gravity) : scene_(scene), world_({gravity.x, gravity.y}) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
}

Physics::~Physics() {
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(nullptr);
}

bool Physics::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return !a->IsSensor() && !b->IsSensor() && b2ContactFilter::ShouldCollide(a, b);
}

void Physics::setBox(b2PolygonShape& shape, const BoxCollider& c) {
    shape.SetAsBox(std::max(c.size.x * 0.5f, 0.005f), std::max(c.size.y * 0.5f, 0.005f),
                   {c.offset.x, c.offset.y}, 0);
}

b2Filter Physics::filterFor(const BoxCollider& c) {
    b2Filter filter;
    if (!c.enabled()) {
        filter.categoryBits = 0;
        filter.maskBits = 0;
    }
    return filter;
}

void Physics::attach(GameObject& object) {
    if (object.b2body_ || (object.colliders_.empty() && !object.body_)) return;
    b2BodyDef def;
    // Colliders without a rigid body are kinematic: behaviours move them by velocity.
    def.type = object.body_ ? toBox2D(object.body_->type) : b2_kinematicBody;
    const Vec3 p = object.position();
    def.position = {p.x, p.y};
    def.angle = object.rotation() * kDegToRad;
    def.fixedRotation = object.body_ ? object.body_->fixedRotation : true;
    def.gravityScale = object.body_ ? object.body_->gravityScale : 1;
    // A resting kinematic or static body costs Box2D nothing asleep; a dynamic one stays
    // awake, as a teleport does not wake it.
    def.allowSleep = def.type != b2_dynamicBody;
    object.bodyTriggersOnly_ =
        !object.body_ && std::all_of(object.colliders_.begin(), object.colliders_.end(),
                                     [](const auto& c) { return c->trigger; });
    // Nothing in a step concerns a trigger-only body: it is moved by transform.
    def.awake = !object.bodyTriggersOnly_;
    def.enabled = object.alive();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&object);
    b2Body* body = world_.CreateBody(&def);
    object.b2body_ = body;
    // A body is queued, moved and heard at most once a step; its pairs and contacts are
    // rarely more than one or two.
    const auto bodies = static_cast<std::size_t>(world_.GetBodyCount());
    keepRoom(triggerQueue_, bodies);
    keepRoom(hearers_, bodies);
    keepRoom(moved_, bodies);
    keepRoom(moving_, bodies);
    keepRoom(found_, bodies);
    keepRoom(overlapping_, bodies);
    keepRoom(merged_, bodies);
    keepRoom(events_, bodies);
    keepRoom(batch_, bodies);
    keepRoom(begunThisStep_, bodies);
    object.bodySerial_ = nextBodySerial_++;
    object.bodyPlaced_ = false;
    object.bodyMoving_ = false;

    for (auto& c : object.colliders_) {
        b2PolygonShape shape;
        setBox(shape, *c);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 0;
        fd.friction = 0.2f;
        fd.isSensor = c->trigger;
        fd.filter = filterFor(*c);
        fd.userData.pointer = reinterpret_cast<std::uintptr_t>(c.get());
        c->fixture_ = body->CreateFixture(&fd);
        c->serial_ = nextColliderSerial_++;
    }
    if (object.triggerHearers_ > 0) hearers_.push_back(&object);
    retestTriggers(object);
    if (object.body_ && object.body_->type == BodyType::Dynamic) {
        b2MassData mass;
        mass.mass = std::max(object.body_->mass, 1e-4f);
        mass.center = {0, 0};
        mass.I = mass.mass * 0.1f;
        body->SetMassData(&mass);
    }
}

void Physics::detach(GameObject& object) {
    if (!object.b2body_) return;
    for (auto& c : object.colliders_)
        c->fixture_ = nullptr;
    if (object.triggerHearers_ > 0) std::erase(hearers_, &object);
    if (object.triggerDirty_) std::erase(triggerQueue_, &object);
    object.triggerDirty_ = false;
    std::erase_if(overlapping_,
                  [&object](const TriggerPair& p) { return p.a == &object || p.b == &object; });
    world_.DestroyBody(object.b2body_);
    object.b2body_ = nullptr;
    // Left as a new object has it: a removed copy is kept and attached again for a spawn.
    // Lists that still name it by id find nothing under that id.
    object.moveQueued_ = object.moveInStep_ = object.bodyMoving_ = object.bodyPlaced_ = false;
    object.bodyTriggersOnly_ = false;
    object.triggerAt_ = {};
    object.triggerAngle_ = 0;
    object.triggerMoved_ = object.triggerSilent_ = false;
}

void Physics::teleport(GameObject& object, b2Body& body) {
    const Vec3 p = object.position();
    body.SetTransform({p.x, p.y}, object.rotation() * kDegToRad);
    retestTriggers(object);
}

void Physics::retestTriggers(GameObject& object) {
    if (object.triggerDirty_) return;
    object.triggerDirty_ = true;
    triggerQueue_.push_back(&object);
}

void Physics::stopMoving(GameObject& object) {
    if (!object.bodyMoving_) return;
    object.bodyMoving_ = false;
    if (object.b2body_) object.b2body_->SetLinearVelocity({0, 0});
}

void Physics::setObjectEnabled(GameObject& object, bool enabled) {
    b2Body* body = object.b2body_;
    if (!body || body->IsEnabled() == enabled) return;
    retestTriggers(object);
    if (enabled) {
        // Appearing is a jump to where the object now stands.
        stopMoving(object);
        teleport(object, *body);
    }
    body->SetEnabled(enabled);
}

void Physics::syncTransform(GameObject& object) {
    assert(!world_.IsLocked() && "never move bodies inside a Box2D callback");
    b2Body* body = object.b2body_;
    if (!body) return;
    // A dynamic body is displaced at once (the girl's run); a body not yet through a step
    // is being placed, and a disabled one is placed when it is enabled.
    // Colliders carried by a simulated body are put where it took them.
    // Nothing rides on a trigger: it is put where its object is at the next step, once
    // however often it moved since.
    if (writingBack_ ||
        (!object.bodyTriggersOnly_ &&
         (body->GetType() != b2_kinematicBody || !object.bodyPlaced_ || !body->IsEnabled()))) {
        teleport(object, *body);
        return;
    }
    if (scene_.engine().inFixedStep()) object.moveInStep_ = true;
    if (object.moveQueued_) return;
    object.moveQueued_ = true;
    moved_.push_back(object.id());
}

void Physics::startMoves(float dt, float frameLeft) {
    for (ObjectId id : moved_) {
        GameObject* o = scene_.get(id);
        if (!o) continue;
        o->moveQueued_ = false;
        b2Body* body = o->b2body_;
        if (!body || !body->IsEnabled()) continue;
        if (o->bodyTriggersOnly_) {
            teleport(*o, *body);
            continue;
        }
        const Vec3 p = o->position();
        // Turning is not carried: only the way there is travelled.
        const float angle = o->rotation() * kDegToRad;
        if (body->GetAngle() != angle) {
            body->SetTransform(body->GetPosition(), angle);
            retestTriggers(*o);
        }
        if ((b2Vec2{p.x, p.y} - body->GetPosition()).Length() > kJumpDistance) {
            o->moveInStep_ = false;
            stopMoving(*o);
            teleport(*o, *body);
            continue;
        }
        if (!o->bodyMoving_) moving_.push_back(id);
        o->bodyMoving_ = true;
    }
    moved_.clear();
    for (ObjectId id : moving_) {
        GameObject* o = scene_.get(id);
        if (!o || !o->bodyMoving_ || !o->b2body_) continue;
        const Vec3 p = o->position();
        const float time = o->moveInStep_ ? dt : std::max(dt, frameLeft);
        o->moveInStep_ = false;
        o->b2body_->SetLinearVelocity((1.0f / time) *
                                      (b2Vec2{p.x, p.y} - o->b2body_->GetPosition()));
    }
}

void Physics::finishMoves() {
    // A body that has arrived stands exactly where its object is, and stops.
    constexpr float kArrived = 1e-5f;
    std::erase_if(moving_, [this](ObjectId id) {
        GameObject* o = scene_.get(id);
        if (!o || !o->bodyMoving_ || !o->b2body_) return true;
        const Vec3 p = o->position();
        if ((b2Vec2{p.x, p.y} - o->b2body_->GetPosition()).Length() > kArrived) return false;
        stopMoving(*o);
        teleport(*o, *o->b2body_);
        return true;
    });
}

void Physics::colliderChanged(BoxCollider& c) {
    assert(!world_.IsLocked());
    if (!c.fixture_) return;
    c.fixture_->SetFilterData(filterFor(c));
    retestTriggers(c.owner());
}

void Physics::startedHearing(GameObject& object) {
    hearers_.push_back(&object);
    retestTriggers(object);
    object.triggerSilent_ = true;
}

void Physics::colliderResized(BoxCollider& c) {
    assert(!world_.IsLocked() && "never resize a collider inside a Box2D callback");
    if (!c.fixture_) return;
    // Reshaped in place rather than recreated: its contacts and trigger overlaps carry on,
    // so a resize alone never ends or begins a touch.
    setBox(*static_cast<b2PolygonShape*>(c.fixture_->GetShape()), c);
    // Setting the same transform refits the fixture's broad-phase box to the new shape.
    b2Body* body = c.fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    // A new shape may reach what the old one did not, even at rest.
    retestTriggers(c.owner());
}

void Physics::BeginContact(b2Contact* contact) {
    queueSolid(Kind::Enter, contact);
}
void Physics::EndContact(b2Contact* contact) {
    queueSolid(Kind::Exit, contact);
}

void Physics::queueSolid(Kind kind, b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    if (kind == Kind::Enter) begunThisStep_.push_back(contact);
    events_.push_back({kind, colliderOf(fa)->owner().id(), colliderOf(fb)->owner().id()});
}

void Physics::step(float dt, float frameLeft) {
    begunThisStep_.clear();
    startMoves(dt, frameLeft);
    world_.Step(dt, 8, 3);
    std::sort(begunThisStep_.begin(), begunThisStep_.end());
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
            continue;
        if (std::binary_search(begunThisStep_.begin(), begunThisStep_.end(), c)) continue;
        // Box2D updates contacts before it moves the bodies, so a pair that parted during
        // this step still reads as touching: a jump off a platform would stay on it.
        b2Manifold now;
        c->Evaluate(&now, c->GetFixtureA()->GetBody()->GetTransform(),
                    c->GetFixtureB()->GetBody()->GetTransform());
        if (now.pointCount == 0) continue;
        events_.push_back({Kind::Stay, colliderOf(c->GetFixtureA())->owner().id(),
                           colliderOf(c->GetFixtureB())->owner().id()});
    }
    writeBack();
    finishMoves();
    findTriggers();
}

void Physics::writeBack() {
    // Only awake bodies move: static ones never wake, and a teleport is retested by itself.
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled() || !b->IsAwake()) continue;
        auto* object = reinterpret_cast<GameObject*>(b->GetUserData().pointer);
        object->bodyPlaced_ = true;
        const b2Vec2 p = b->GetPosition();
        if (p.x != object->triggerAt_.x || p.y != object->triggerAt_.y ||
            b->GetAngle() != object->triggerAngle_)
            retestTriggers(*object);
        // A kinematic body moved towards its object is already there in the object's terms,
        // and one at rest has not moved.
        if (b->GetType() == b2_kinematicBody &&
            (object->bodyMoving_ ||
             (b->GetLinearVelocity() == b2Vec2_zero && b->GetAngularVelocity() == 0)))
            continue;
        writingBack_ = true;
        object->physicsMoved({p.x, p.y}, b->GetAngle() / kDegToRad);
        writingBack_ = false;
    }
}

void Physics::findTriggers() {
    // A pair's overlap changes only when one of its bodies moves or changes: only those
    // are tested again, through the broad phase, so bodies at rest cost nothing.
    if (triggerQueue_.empty()) return;
    for (GameObject* o : triggerQueue_) {
        const b2Vec2 p = o->b2body_->GetPosition();
        o->triggerAt_ = {p.x, p.y};
        o->triggerAngle_ = o->b2body_->GetAngle();
        o->triggerDirty_ = false;
        o->triggerMoved_ = true;
    }
    found_.clear();
    for (GameObject* o : triggerQueue_)
        queryTriggerPairs(*o);
    // One entry per pair of objects, however many of their colliders overlap.
    const auto byKey = [](const TriggerPair& l, const TriggerPair& r) { return l.key < r.key; };
    // A pair met through several of its colliders puts the same side first every run.
    std::sort(found_.begin(), found_.end(), [](const TriggerPair& l, const TriggerPair& r) {
        return l.key != r.key ? l.key < r.key : l.a->bodySerial_ < r.a->bodySerial_;
    });
    found_.erase(
        std::unique(found_.begin(), found_.end(),
                    [](const TriggerPair& l, const TriggerPair& r) { return l.key == r.key; }),
        found_.end());
    for (const TriggerPair& p : found_) {
        if (p.a->triggerSilent_ || p.b->triggerSilent_) continue;
        if (!std::binary_search(overlapping_.begin(), overlapping_.end(), p, byKey))
            events_.push_back({Kind::Trigger, p.a->id(), p.b->id()});
    }
    // Pairs of bodies at rest stand; those of moved bodies are what was found again.
    std::erase_if(overlapping_,
                  [](const TriggerPair& p) { return p.a->triggerMoved_ || p.b->triggerMoved_; });
    merged_.clear();
    std::merge(overlapping_.begin(), overlapping_.end(), found_.begin(), found_.end(),
               std::back_inserter(merged_), byKey);
    overlapping_.swap(merged_);
    for (GameObject* o : triggerQueue_) {
        o->triggerMoved_ = false;
        o->triggerSilent_ = false;
    }
    triggerQueue_.clear();
}

void Physics::queryTriggerPairs(GameObject& object) {
    b2Body* body = object.b2body_;
    if (!body->IsEnabled()) return;
    // One that hears nothing itself is news only to those who hear: when they are few,
    // testing them beats searching the whole world (the drifting scenery overlaps a lot of
    // itself, and none of it hears).
    if (object.triggerHearers_ == 0 && hearers_.size() <= kFewHearers) {
        for (auto& c : object.colliders_) {
            if (!c->fixture_ || !c->enabled()) continue;
            const b2AABB box = c->fixture_->GetAABB(0);
            for (GameObject* h : hearers_)
                for (auto& hc : h->colliders_)
                    if (hc->fixture_ && b2TestOverlap(box, hc->fixture_->GetAABB(0)))
                        pairWith(*c, box, *hc->fixture_);
        }
        return;
    }
    struct Query final : b2QueryCallback {
        Physics* physics = nullptr;
        BoxCollider* self = nullptr;
        b2AABB box;
        bool ReportFixture(b2Fixture* other) override {
            physics->pairWith(*self, box, *other);
            return true;
        }
    } query;
    query.physics = this;
    for (auto& c : object.colliders_) {
        if (!c->fixture_ || !c->enabled()) continue;
        query.self = c.get();
        query.box = c->fixture_->GetAABB(0);
        world_.QueryAABB(&query, query.box);
    }
}

void Physics::pairWith(BoxCollider& self, const b2AABB& box, b2Fixture& other) {
    BoxCollider& oc = *colliderOf(&other);
    GameObject& me = self.owner();
    GameObject& them = oc.owner();
    if (&them == &me || !oc.enabled() || !other.GetBody()->IsEnabled()) return;
    // Only a pair with a trigger in it, and someone to hear it, is news.
    if (!self.trigger && !oc.trigger) return;
    if (me.triggerHearers_ == 0 && them.triggerHearers_ == 0) return;
    // Both moved: the pair is met from both sides; test it from one.
    if (them.triggerMoved_ && them.bodySerial_ < me.bodySerial_) return;
    ++triggerPairsTested_;
    if (!b2TestOverlap(box, other.GetAABB(0))) return;
    // Unrotated boxes overlap exactly when their bounds do.
    const b2Body& ob = *other.GetBody();
    const b2Body& sb = *self.fixture_->GetBody();
    if ((sb.GetAngle() != 0 || ob.GetAngle() != 0) &&
        !b2TestOverlap(self.fixture_->GetShape(), 0, other.GetShape(), 0, sb.GetTransform(),
                       ob.GetTransform()))
        return;
    // The trigger's hooks hear first; of two triggers, the older collider's.
    const bool selfFirst = self.trigger && (!oc.trigger || self.serial_ < oc.serial_);
    found_.push_back({pairKey(me.bodySerial_, them.bodySerial_), selfFirst ? &me : &them,
                      selfFirst ? &them : &me});
}

void Physics::dispatch() {
    // Hooks may add events (a spawned body) or change the world: take the batch first.
    batch_.swap(events_);
    // By index, from a copy: a hook that spawns attaches a body, which may make room here.
    for (std::size_t i = 0; i < batch_.size(); ++i) {
        const Event e = batch_[i];
        GameObject* a = scene_.get(e.a);
        GameObject* b = scene_.get(e.b);
        // Decided once for the whole event: removal waits for the frame's end, so an item
        // that removes itself in its own hook is still heard by the player's. A pair parted
        // by deactivation still hears of it while both exist.
        if (!a || !b || a->isDestroyed() || b->isDestroyed()) continue;
        if (e.kind != Kind::Exit && (!a->alive() || !b->alive())) continue;
        deliver(e.kind, *a, *b);
        deliver(e.kind, *b, *a);
    }
    batch_.clear();
}

void Physics::deliver(Kind kind, GameObject& self, GameObject& other) {
    // Index loop: a hook may add behaviours.
    for (std::size_t i = 0; i < self.behaviours().size(); ++i) {
        Behaviour& beh = *self.behaviours()[i];
        switch (kind) {
        case Kind::Enter:
            beh.onCollisionEnter(other);
            break;
        case Kind::Stay:
            beh.onCollisionStay(other);
            break;
        case Kind::Exit:
            beh.onCollisionExit(other);
            break;
        case Kind::Trigger:
            beh.onTriggerEnter(other);
            break;
        }
    }
}

} // namespace hp
