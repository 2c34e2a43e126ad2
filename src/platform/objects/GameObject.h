#pragma once

#include "platform/base/Math.h"
#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace hp {

class Behaviour;
class Scene;

// A scene object: name, tag, active flag, hierarchy, transform, components, behaviours.
// Owned by its scene; removed only through Scene::destroy.
class GameObject {
  public:
    GameObject(Scene& scene, ObjectId id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return hierarchyActive_; }
    void setActive(bool active);
    // Removed, or due for removal at the end of this frame: skipped from now on.
    bool isDestroyed() const { return destroyed_; }
    bool alive() const { return !destroyed_ && activeInHierarchy(); }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(std::string_view name) const;
    // "B/C" below this object: its child B, then B's child C. The one walker of paths.
    GameObject* descendant(std::string_view path);
    // The first segment of a path ("A" of "A/B/C") and the rest ("B/C", or empty).
    static std::pair<std::string_view, std::string_view> splitPath(std::string_view path);
    // Path from the scene root, "Canvas/PausePanel".
    std::string path() const;

    Vec3 localPosition() const { return local_; }
    void setLocalPosition(Vec3 p);
    Vec3 position() const;
    void setPosition(Vec3 p);
    void setPosition(Vec2 p) { setPosition(Vec3{p.x, p.y, position().z}); }
    void translate(Vec2 d);
    float localRotation() const { return rotation_; }
    float rotation() const; // degrees about the depth axis, anticlockwise
    void setLocalRotation(float degrees);

    // Components; null when absent.
    Sprite* sprite() const { return sprite_.get(); }
    Animator* animator() const { return animator_.get(); }
    RigidBody* body() const { return body_.get(); }
    AudioSource* audio() const { return audio_.get(); }
    Camera* camera() const { return camera_.get(); }
    UiElement* ui() const { return ui_.get(); }
    ParticleBurst* particles() const { return particles_.get(); }
    const std::vector<std::unique_ptr<BoxCollider>>& colliders() const { return colliders_; }
    BoxCollider* collider() const {
        return colliders_.empty() ? nullptr : colliders_.front().get();
    }

    Sprite& addSprite();
    Animator& addAnimator();
    RigidBody& addBody(BodyType type = BodyType::Dynamic);
    AudioSource& addAudio();
    Camera& addCamera();
    UiElement& addUi(UiKind kind);
    ParticleBurst& addParticles();
    BoxCollider& addCollider(Vec2 size, Vec2 offset = {}, bool trigger = false);

    // The sprite's world bounds (its rotated size around the object); empty without one.
    Bounds spriteBounds() const;

    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    template <class B> B* getBehaviour() const {
        for (auto& b : behaviours_)
            if (auto* typed = dynamic_cast<B*>(b.get())) return typed;
        return nullptr;
    }
    template <class B> B& addBehaviour();
    Behaviour& addBehaviour(std::unique_ptr<Behaviour> behaviour, const ClassInfo& info);

    // Calls the named method, without argument, on every behaviour of this object that has it.
    void sendMessage(std::string_view method);

    ObjectId id() const { return id_; }
    ObjectRef ref() const { return ObjectRef(this); }
    Scene& scene() const { return *scene_; }

    // Engine internals (a spawn): this object's tag, components and behaviours made copies
    // of `from`'s, assigned into the ones it kept from an earlier copy wherever they match;
    // then its behaviours taken into the engine, as addBehaviour does.
    void copyPartsOf(const GameObject& from);
    void adoptBehaviours();

    // Not a copy of a prototype's object: freed when removed, not kept for the next copy.
    static constexpr std::uint32_t kNoSpareList = UINT32_MAX;

  private:
    friend class Scene;
    friend class Physics;
    friend class RigidBody;
    // Back to what the constructor makes, under a new id and name, keeping the room it
    // holds: its components, behaviours and lists.
    void reuse(ObjectId id, const std::string& name);
    void adopt(Behaviour& behaviour, const ClassInfo& info, std::size_t index);
    void setParent(GameObject* parent);
    void refreshHierarchyActive();
    void physicsMoved(Vec2 worldPos, float worldRotation);
    void transformChanged();

    Scene* scene_;
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool hierarchyActive_ = true; // it and all its parents are active (kept up to date)
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 local_;
    float rotation_ = 0;

    std::unique_ptr<Sprite> sprite_;
    std::unique_ptr<Animator> animator_;
    std::unique_ptr<RigidBody> body_;
    std::unique_ptr<AudioSource> audio_;
    std::unique_ptr<Camera> camera_;
    std::unique_ptr<UiElement> ui_;
    std::unique_ptr<ParticleBurst> particles_;
    std::vector<std::unique_ptr<BoxCollider>> colliders_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;

    b2Body* b2body_ = nullptr; // owned by the scene's physics world
    // Kinematic moves (Physics): moved since the last step, moved during a physics step,
    // body still on its way to the object, body been through a step.
    bool moveQueued_ = false;
    bool moveInStep_ = false;
    bool bodyMoving_ = false;
    bool bodyPlaced_ = false;
    bool bodyTriggersOnly_ = false; // no rigid body and every collider a trigger
    std::uint32_t bodySerial_ = 0;  // never reused within the scene
    // Trigger pass (Physics): behaviours with a trigger hook; where the body was last
    // tested; queued for a test; moved this step; newly heard.
    int triggerHearers_ = 0;
    Vec2 triggerAt_;
    float triggerAngle_ = 0;
    bool triggerDirty_ = false;
    bool triggerMoved_ = false;
    bool triggerSilent_ = false;
    // Creation order, which is scene order: objects are only ever appended.
    std::uint64_t order_;
    // The scene's list of spares this object goes back to when removed: a copy of one
    // object of a template's prototype.
    std::uint32_t spareList_ = kNoSpareList;
};

} // namespace hp
