#pragma once

#include "platform/base/Math.h"
#include "platform/base/Refs.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace hp {

class BoxCollider;
class GameObject;
class Scene;

// The scene's Box2D world. Solid contacts come from Box2D; trigger-enter is ours: after
// each step, two enabled colliders of active objects that begin to overlap, at least one
// a trigger, whatever their body types. Hooks never run inside Box2D's callbacks: they
// are queued during the step and dispatched after it, so a hook may change anything.
//
// Colliders without a rigid body are kinematic bodies. A behaviour that moves one moves it
// by velocity over the next physics steps, so that what stands on it rides along and stays
// in contact; a move of more than kJumpDistance at once is a jump and teleports. One whose
// colliders are all triggers carries nothing: it goes where its object is at once and
// sleeps, so Box2D's step never solves it.
//
// Box2D makes no contacts for triggers: their overlaps are the trigger pass's alone.
class Physics final : private b2ContactListener, private b2ContactFilter {
  public:
    Physics(Scene& scene, Vec2 gravity);
    ~Physics() override;

    void attach(GameObject& object);
    void detach(GameObject& object);
    void setObjectEnabled(GameObject& object, bool enabled);
    void syncTransform(GameObject& object);
    void colliderChanged(BoxCollider& collider);
    // The object has its first behaviour with a trigger hook: from now on its pairs count,
    // and those it is already in are not news.
    void startedHearing(GameObject& object);
    void colliderResized(BoxCollider& collider);

    // frameLeft: scaled time from this step's start to the end of the frame. A move made at
    // frame rate is travelled by then, so a steady mover moves its body at a steady speed
    // whichever frames have steps; a move made during a physics step takes the next step.
    void step(float dt, float frameLeft = 0);
    void dispatch();

    b2World& world() { return world_; }
    std::size_t bodyCount() const { return static_cast<std::size_t>(world_.GetBodyCount()); }
    // Pairs given an overlap test by the trigger pass, over all steps.
    std::uint64_t triggerPairsTested() const { return triggerPairsTested_; }

    static constexpr float kJumpDistance = 1.0f;

  private:
    enum class Kind { Enter, Stay, Exit, Trigger };
    struct Event {
        Kind kind;
        ObjectId a, b;
    };

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void queueSolid(Kind kind, b2Contact* contact);
    static void deliver(Kind kind, GameObject& self, GameObject& other);
    void findTriggers();
    void queryTriggerPairs(GameObject& object);
    void pairWith(BoxCollider& self, const b2AABB& box, b2Fixture& other);
    void retestTriggers(GameObject& object);
    void teleport(GameObject& object, b2Body& body);
    void startMoves(float dt, float frameLeft);
    void finishMoves();
    void stopMoving(GameObject& object);
    void writeBack();
    static b2Filter filterFor(const BoxCollider& c);
    static void setBox(b2PolygonShape& shape, const BoxCollider& c);

    Scene& scene_;
    b2World world_;
    std::vector<Event> events_, batch_; // batch_: being dispatched, kept for its capacity
    // Overlapping pairs of objects, sorted by key; the trigger's side first, as its hooks
    // hear first.
    struct TriggerPair {
        std::uint64_t key;
        GameObject* a;
        GameObject* b;
    };
    std::vector<TriggerPair> overlapping_, found_, merged_;
    std::vector<GameObject*> triggerQueue_; // moved or changed since the last pass
    // Objects with a body and a trigger hook: what a moved object that hears nothing may
    // only meet. Up to this many, it is tested against them rather than the world.
    std::vector<GameObject*> hearers_;
    static constexpr std::size_t kFewHearers = 32;
    std::uint64_t triggerPairsTested_ = 0;
    // Contacts begun in this step, sorted before the stay pass reads them; a vector keeps
    // its room from step to step where a set would make a node for each.
    std::vector<b2Contact*> begunThisStep_;
    std::vector<ObjectId> moved_, moving_; // moved since the last step; under way
    bool writingBack_ = false;
    std::uint64_t nextColliderSerial_ = 1;
    std::uint32_t nextBodySerial_ = 1;
};

} // namespace hp
