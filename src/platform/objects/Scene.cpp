#include "platform/objects/Scene.h"

#include "platform/content/Builder.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/world/Physics.h"

#include <algorithm>
#include <cassert>

namespace hp {

namespace {
std::uint32_t g_nextSerial = 1;
// Open scenes by serial, so that references read as empty once their scene has closed.
std::vector<Scene*>& liveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}
} // namespace

Scene::Scene(Engine& engine, int index, std::string name)
    : engine_(engine), index_(index), name_(std::move(name)), serial_(g_nextSerial++),
      physics_(std::make_unique<Physics>(*this, engine.settings().gravity)) {
    liveScenes().push_back(this);
}

Scene::~Scene() {
    close();
    rememberCopies();
    auto& scenes = liveScenes();
    scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
    // Objects go before the world that holds their bodies.
    objects_.clear();
    spares_.clear();
    prototypes_.clear();
    physics_.reset();
}

Scene* Scene::bySerial(std::uint32_t serial) {
    for (Scene* s : liveScenes())
        if (s->serial_ == serial) return s;
    return nullptr;
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(createDetached(std::move(name), parent));
    // Delayed removals are one an object at most, as a rule: the list reaches its size as the
    // scene is built.
    if (delayed_.capacity() < 2 * objects_.size()) {
        delayed_.reserve(4 * objects_.size());
        dueScratch_.reserve(4 * objects_.size());
    }
    // And the list and ids for as many again as it was built with: what it spawns.
    if (objects_.capacity() < 2 * objects_.size()) objects_.reserve(4 * objects_.size());
    if (slots_.capacity() < 2 * objects_.size()) slots_.reserve(4 * objects_.size());
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::createDetached(std::string name, GameObject* parent) {
    const std::uint32_t index = slots_.acquire();
    auto object = std::make_unique<GameObject>(*this, ObjectId{index, slots_.generation(index)},
                                               std::move(name));
    slots_[index] = object.get();
    object->setParent(parent);
    return object;
}

void Scene::releaseDetached(GameObject& object) {
    if (slots_.holds(object.id_.index, object.id_.generation)) slots_.release(object.id_.index);
}

std::uint32_t Scene::addSpareList(const GameObject& prototype, std::size_t room) {
    auto& spares = spares_.emplace_back();
    live_.push_back(0);
    mostLive_.push_back(0);
    // Room for as many again as it is given, so that returning copies never grows it.
    spares.reserve(2 * room);
    for (std::size_t i = 0; i < room; ++i) {
        auto& o =
            spares.emplace_back(std::make_unique<GameObject>(*this, ObjectId{}, prototype.name()));
        o->copyPartsOf(prototype);
        o->children_.reserve(prototype.children_.size());
    }
    const auto list = static_cast<std::uint32_t>(spares_.size() - 1);
    for (auto& o : spares)
        o->spareList_ = list;
    return list;
}

GameObject& Scene::createCopy(std::uint32_t spareList, const std::string& name,
                              GameObject* parent) {
    mostLive_[spareList] = std::max(mostLive_[spareList], ++live_[spareList]);
    auto& spares = spares_[spareList];
    if (spares.empty()) {
        GameObject& o = createObject(name, parent);
        o.spareList_ = spareList;
        return o;
    }
    std::unique_ptr<GameObject> o = std::move(spares.back());
    spares.pop_back();
    const std::uint32_t index = slots_.acquire();
    o->reuse(ObjectId{index, slots_.generation(index)}, name);
    slots_[index] = o.get();
    o->setParent(parent);
    objects_.push_back(std::move(o));
    return *objects_.back();
}

GameObject* Scene::get(ObjectId id) const {
    return slots_.holds(id.index, id.generation) ? slots_[id.index] : nullptr;
}

GameObject* Scene::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name() == name && o->alive()) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag() == tag && o->alive()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (auto& o : objects_)
        if (o->tag() == tag && o->alive()) found.push_back(o.get());
    return found;
}

GameObject* Scene::findPath(std::string_view path) const {
    const auto [first, rest] = GameObject::splitPath(path);
    const bool isPath = path.find('/') != std::string_view::npos;
    for (auto& o : objects_) {
        if (o->isDestroyed() || o->name() != first) continue;
        // A name alone may be any object; a path starts from a root.
        if (!isPath) return o.get();
        if (!o->parent()) return o->descendant(rest);
    }
    return nullptr;
}

std::size_t Scene::liveCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->isDestroyed(); }));
}

GameObject* Scene::mainCamera() const {
    for (auto& o : objects_)
        if (o->camera() && o->alive()) return o.get();
    return nullptr;
}

const Prototype* Scene::prototype(const Template& tmpl) {
    for (auto& [t, p] : prototypes_)
        if (t == &tmpl) return p.get();
    // Listed before it is built: templates may name each other.
    const std::size_t at = prototypes_.size();
    prototypes_.emplace_back(&tmpl, nullptr);
    auto built = Builder::buildPrototype(*this, tmpl);
    prototypes_[at].second = std::move(built);
    return prototypes_[at].second.get();
}

void Scene::rememberCopies() {
    for (auto& [tmpl, p] : prototypes_) {
        if (!p) continue;
        std::size_t most = 0;
        for (std::uint32_t list : p->spareLists)
            most = std::max<std::size_t>(most, mostLive_[list]);
        engine_.heldCopies(*tmpl, most);
    }
}

GameObject* Scene::spawn(const Template& tmpl, Vec3 position, float rotationDegrees) {
    // A copy of the template as first built here: its fields are read once a scene.
    const Prototype* p = prototype(tmpl);
    GameObject* root =
        p ? Builder::copyPrototype(*this, *p) : Builder::buildTemplate(*this, tmpl, nullptr);
    if (!root) return nullptr;
    root->setLocalRotation(rotationDegrees);
    root->setPosition(position);
    wake(*root);
    return root;
}

void Scene::destroy(GameObject& object, float delay) {
    if (object.isDestroyed()) return;
    if (delay > 0) {
        delayed_.push_back({object.ref(), engine_.time() + delay});
        return;
    }
    markDestroyed(object);
}

void Scene::markDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    const bool wasLive = object.activeInHierarchy();
    // Children go with their parent.
    for (auto* c : object.children_)
        markDestroyed(*c);
    object.destroyed_ = true;
    removalsPending_ = true;
    for (auto& b : object.behaviours_)
        b->refreshRuns();
    if (wasLive) {
        for (auto& b : object.behaviours_) {
            engine_.scheduler().endSequences(b->serial());
            sendDisable(*b);
        }
    }
    physics_->setObjectEnabled(object, false);
}

void Scene::removeDue(double now) {
    if (delayed_.empty()) return;
    // Due removals leave the list before any is applied; a removal may queue another. Both
    // lists keep their order and their room.
    std::vector<DelayedRemoval>& due = dueScratch_;
    due.clear();
    std::size_t kept = 0;
    for (const DelayedRemoval& r : delayed_) {
        if (r.due > now + 1e-9)
            delayed_[kept++] = r;
        else
            due.push_back(r);
    }
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(kept), delayed_.end());
    // By index, from a copy: a removal's hooks may build objects, which makes room here.
    for (std::size_t i = 0; i < due.size(); ++i) {
        const ObjectRef object = due[i].object;
        if (GameObject* o = object.get()) markDestroyed(*o);
    }
}

void Scene::flushRemovals() {
    if (!removalsPending_) return;
    removalsPending_ = false;
    // By index: a removal's hooks may spawn, which grows the list being walked.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->destroyed_) continue;
        for (auto& b : o->behaviours_) {
            if (b->awoken_) b->onDestroy();
            engine_.scheduler().endSequences(b->serial());
            engine_.unregisterBehaviour(*b);
        }
        physics_->detach(*o);
    }
    engine_.dropUnregistered();
    for (auto& o : objects_) {
        if (!o->destroyed_) continue;
        if (o->parent_ && !o->parent_->destroyed_) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        }
        slots_.release(o->id_.index);
    }
    // Copies of prototype objects are kept for the next spawn, their parts and all.
    for (auto& o : objects_)
        if (o->destroyed_ && o->spareList_ != GameObject::kNoSpareList) {
            --live_[o->spareList_];
            spares_[o->spareList_].push_back(std::move(o));
        }
    std::erase_if(objects_, [](auto& o) { return !o || o->destroyed_; });
}

void Scene::close() {
    if (closing_) return;
    closing_ = true;
    // Leaving the scene: every live behaviour is disabled, then all are destroyed.
    // By index, as in a removal: a hook may spawn.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (!o->destroyed_ && o->activeInHierarchy())
            for (auto& b : o->behaviours_)
                sendDisable(*b);
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        for (auto& b : o->behaviours_) {
            if (!o->destroyed_ && b->awoken_) b->onDestroy();
            engine_.scheduler().endSequences(b->serial());
            engine_.unregisterBehaviour(*b);
        }
        o->destroyed_ = true;
    }
}

void Scene::wake(GameObject& root) {
    if (!root.activeInHierarchy() || root.destroyed_) return;
    enableSubtree(root);
}

void Scene::enableSubtree(GameObject& object) {
    if (!object.active_ || object.destroyed_) return;
    physics_->setObjectEnabled(object, true);
    for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour& b = *object.behaviours_[i];
        if (!b.awoken_) {
            b.awoken_ = true;
            b.awake();
            engine_.queueStart(b);
        }
        if (object.destroyed_ || !object.activeInHierarchy()) return;
        sendEnable(b);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        enableSubtree(*object.children_[i]);
}

void Scene::disableSubtree(GameObject& object) {
    for (auto& b : object.behaviours_) {
        engine_.scheduler().endSequences(b->serial());
        sendDisable(*b);
    }
    physics_->setObjectEnabled(object, false);
    for (auto* c : object.children_)
        if (c->active_) disableSubtree(*c);
}

void Scene::activationChanged(GameObject& object) {
    if (object.activeInHierarchy())
        enableSubtree(object);
    else
        disableSubtree(object);
}

void Scene::behaviourEnabledChanged(Behaviour& b) {
    if (!b.owner_->alive()) return;
    if (b.enabled_)
        sendEnable(b);
    else
        sendDisable(b);
}

void Scene::sendEnable(Behaviour& b) {
    if (!b.enabled_ || b.enableNotified_ || !b.awoken_) return;
    b.enableNotified_ = true;
    b.onEnable();
}

void Scene::sendDisable(Behaviour& b) {
    if (!b.enableNotified_) return;
    b.enableNotified_ = false;
    b.onDisable();
}

} // namespace hp
