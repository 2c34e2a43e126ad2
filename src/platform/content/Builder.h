#pragma once

#include "platform/content/Content.h"

#include <memory>
#include <string>
#include <vector>

namespace hp {

class GameObject;
class Scene;

// A template built once, its fields read, for spawns to copy. It stands outside every
// scene's object list, never wakes and never joins physics, and no reference reaches it.
struct Prototype {
    std::vector<std::unique_ptr<GameObject>> objects; // the root first, then depth first
    std::vector<int> parents;                         // index into objects; -1 for the root
    std::vector<ObjectRef> refs;                      // what references to each one read as
    std::vector<std::uint32_t> spareLists;            // the scene's kept copies of each one (Scene)
    // The objects of the copy being made, kept between spawns so that a copy allocates
    // nothing for it; a copy runs no hook, so none is made inside another.
    mutable std::vector<GameObject*> copying;
    ~Prototype();
};

// Turns object descriptions into live objects: the whole tree first, then behaviour
// fields and button calls, whose references need that tree. Hooks are not run here.
class Builder {
  public:
    // A scene's roots; references resolve among them. `spawns`, when given, gathers the
    // templates its fields name: what it may spawn.
    static void buildScene(Scene& scene, const SceneDesc& desc, Diagnostics* diagnostics,
                           std::vector<const Template*>* spawns = nullptr);
    // One template spawned; references resolve inside the template.
    static GameObject* buildTemplate(Scene& scene, const Template& tmpl, Diagnostics* diagnostics,
                                     std::vector<const Template*>* spawns = nullptr);
    // The template's prototype; null when a class in it cannot be copied, and the
    // template is then built at each spawn.
    static std::unique_ptr<Prototype> buildPrototype(Scene& scene, const Template& tmpl);
    // A copy of the prototype in the scene: fields, components, children and tags, with
    // references into the template pointed at the copy. Hooks are not run here.
    static GameObject* copyPrototype(Scene& scene, const Prototype& prototype);
};

} // namespace hp
