#pragma once

#include "platform/Content.h"

#include <string>
#include <vector>

namespace hp {

class GameObject;
class Scene;

// Turns object descriptions into live objects: the whole tree first, then behaviour
// fields and button calls, whose references need that tree. Hooks are not run here.
class Builder {
  public:
    // A scene's roots; references resolve among them.
    static void buildScene(Scene& scene, const SceneDesc& desc, Diagnostics* diagnostics);
    // One template spawned; references resolve inside the template.
    static GameObject* buildTemplate(Scene& scene, const Template& tmpl, Diagnostics* diagnostics);
};

} // namespace hp
