#include "platform/Physics.h"

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

#include <cassert>

namespace hp {

namespace {
BoxCollider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<BoxCollider*>(f->GetUserData().pointer);
}

std::uint64_t pairKey(std::uint64_t a, std::uint64_t b) {
    if (a > b) std::swap(a, b);
    return (a << 32) ^ b;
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
}

Physics::~Physics() {
    world_.SetContactListener(nullptr);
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
    def.allowSleep = false;
    def.enabled = object.alive();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&object);
    b2Body* body = world_.CreateBody(&def);
    object.b2body_ = body;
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
        if (c->trigger) triggers_.push_back(c->fixture_);
    }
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
    for (auto& c : object.colliders_) {
        if (c->trigger) std::erase(triggers_, c->fixture_);
        c->fixture_ = nullptr;
    }
    world_.DestroyBody(object.b2body_);
    object.b2body_ = nullptr;
}

namespace {
void teleport(GameObject& object, b2Body& body) {
    const Vec3 p = object.position();
    body.SetTransform({p.x, p.y}, object.rotation() * kDegToRad);
}
} // namespace

void Physics::stopMoving(GameObject& object) {
    if (!object.bodyMoving_) return;
    object.bodyMoving_ = false;
    if (object.b2body_) object.b2body_->SetLinearVelocity({0, 0});
}

void Physics::setObjectEnabled(GameObject& object, bool enabled) {
    b2Body* body = object.b2body_;
    if (!body || body->IsEnabled() == enabled) return;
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
    if (body->GetType() != b2_kinematicBody || !object.bodyPlaced_ || !body->IsEnabled()) {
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
        const Vec3 p = o->position();
        // Turning is not carried: only the way there is travelled.
        const float angle = o->rotation() * kDegToRad;
        if (body->GetAngle() != angle) body->SetTransform(body->GetPosition(), angle);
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
    if (c.fixture_) c.fixture_->SetFilterData(filterFor(c));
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
    if (kind == Kind::Enter) begunThisStep_.insert(contact);
    events_.push_back({kind, colliderOf(fa)->owner().id(), colliderOf(fb)->owner().id()});
}

void Physics::step(float dt, float frameLeft) {
    begunThisStep_.clear();
    startMoves(dt, frameLeft);
    world_.Step(dt, 8, 3);
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
            continue;
        if (begunThisStep_.count(c)) continue;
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
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
        auto* object = reinterpret_cast<GameObject*>(b->GetUserData().pointer);
        if (!b->IsEnabled()) continue;
        object->bodyPlaced_ = true;
        // Static bodies stay; a kinematic body moved towards its object is already there in
        // the object's terms, and one at rest has not moved.
        if (b->GetType() == b2_staticBody) continue;
        if (b->GetType() == b2_kinematicBody &&
            (object->bodyMoving_ ||
             (b->GetLinearVelocity() == b2Vec2_zero && b->GetAngularVelocity() == 0)))
            continue;
        const b2Vec2 p = b->GetPosition();
        object->physicsMoved({p.x, p.y}, b->GetAngle() / kDegToRad);
    }
}

void Physics::findTriggers() {
    // Each trigger asks the broad phase for what is near it, then tests the boxes exactly:
    // the cost follows the objects near each trigger, not the square of all of them.
    overlappingNext_.clear();
    struct Query final : b2QueryCallback {
        b2Fixture* self = nullptr;
        Physics* physics = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            if (other == self || other->GetBody() == self->GetBody()) return true;
            BoxCollider* oc = colliderOf(other);
            if (!oc->enabled() || !other->GetBody()->IsEnabled()) return true;
            // Trigger pairs are met from both sides; count each once.
            if (other->IsSensor() && colliderOf(other)->serial_ < colliderOf(self)->serial_)
                return true;
            if (!b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0,
                               self->GetBody()->GetTransform(), other->GetBody()->GetTransform()))
                return true;
            // One entry per pair of objects, however many of their colliders overlap.
            const std::uint64_t key =
                pairKey(colliderOf(self)->owner().bodySerial_, oc->owner().bodySerial_);
            if (physics->overlappingNext_.insert(key).second && !physics->overlapping_.count(key))
                physics->events_.push_back(
                    {Kind::Trigger, colliderOf(self)->owner().id(), oc->owner().id()});
            return true;
        }
    } query;
    query.physics = this;
    for (b2Fixture* f : triggers_) {
        if (!colliderOf(f)->enabled() || !f->GetBody()->IsEnabled()) continue;
        query.self = f;
        world_.QueryAABB(&query, f->GetAABB(0));
    }
    overlapping_.swap(overlappingNext_);
}

void Physics::dispatch() {
    // Hooks may add events (a spawned body) or change the world: take the batch first.
    std::vector<Event> batch;
    batch.swap(events_);
    for (const Event& e : batch) {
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
