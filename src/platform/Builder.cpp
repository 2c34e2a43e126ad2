/*
 * Turns scene and template descriptions into live objects in two passes. The first creates the
 * whole tree with its components and notes each object beside its description; the second loads
 * behaviour fields, binds UI calls and attaches the objects to physics. The split lets a field or
 * button refer to an object that stands later in the tree. Problems are reported through the build
 * context and do not stop the build.
 */
#include "platform/Builder.h"

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/JsonNumbers.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Scene.h"

namespace hp {

namespace {

// Resolves references among the objects just built: "Root/Child/Leaf" from one of the
// scope's roots, or a name that only one object in the scope carries.
class BuildContext final : public FieldContext {
  public:
    BuildContext(Scene& scene, std::vector<GameObject*> roots, std::string file, Diagnostics* d)
        : scene_(scene), roots_(std::move(roots)), file_(std::move(file)), d_(d) {}

    // Sets the place that later errors name, so it must be called before each load, check or
    // binding that may report one.
    void at(std::string where) { where_ = std::move(where); }

    // An empty path means no reference and is not an error. For "A/B/C" the first root named A is
    // taken and "B/C" is sought below it; a later root of the same name is not tried.
    ObjectRef resolveObject(std::string_view path) override {
        if (path.empty()) return {};
        GameObject* found = nullptr;
        if (path.find('/') != std::string_view::npos) {
            const auto [first, rest] = GameObject::splitPath(path);
            for (GameObject* r : roots_)
                if (r->name() == first) {
                    found = r->descendant(rest);
                    break;
                }
        } else {
            int matches = 0;
            for (GameObject* r : roots_)
                visit(r, [&](GameObject* o) {
                    // The count rises on matching names only, and found keeps the first. Counting
                    // goes on after that, so that the error can give the full number.
                    if (o->name() == path && matches++ == 0) found = o;
                });
            if (matches > 1) {
                error("'" + std::string(path) + "' names " + std::to_string(matches) +
                      " objects; give the path, as Parent/Child");
                return {};
            }
        }
        if (!found) {
            error("no object '" + std::string(path) + "'");
            return {};
        }
        return found->ref();
    }

    // Templates come from the engine's content, not from the objects in this build's scope.
    const Template* resolveTemplate(std::string_view name) override {
        const Template* t = scene_.engine().content().findTemplate(name);
        if (!t) error("no template named '" + std::string(name) + "'");
        return t;
    }

    bool soundExists(std::string_view name) override {
        return scene_.engine().content().hasSound(name);
    }

    void error(std::string_view message) override {
        if (d_)
            d_->error(file_, where_, std::string(message));
        else
            Log::warning(file_ + ": " + where_ + ": " + std::string(message));
    }

  private:
    template <class F> static void visit(GameObject* o, F&& f) {
        f(o);
        for (GameObject* c : o->children())
            visit(c, f);
    }

    Scene& scene_;
    std::vector<GameObject*> roots_;
    std::string file_, where_;
    Diagnostics* d_;
};

struct Pending {
    GameObject* object;
    // Points into the caller's description, which must therefore stay in place until binding is
    // done.
    const ObjectDesc* desc;
};

// Works depth first and notes a parent before its children, so the second pass meets the objects
// in that same order.
GameObject& createTree(Scene& scene, const ObjectDesc& desc, GameObject* parent,
                       std::vector<Pending>& pending) {
    GameObject& o = scene.createObject(desc.name, parent);
    o.setTag(desc.tag);
    o.setLocalRotation(desc.rotation);
    o.setLocalPosition(desc.position);
    o.setActive(desc.active); // nothing has woken yet: this only sets the flag
    if (desc.sprite) o.addSprite() = *desc.sprite;
    if (desc.animator) o.addAnimator().setStates(*desc.animator);
    if (desc.body) {
        RigidBody& b = o.addBody(desc.body->type);
        b.mass = desc.body->mass;
        b.gravityScale = desc.body->gravityScale;
        b.fixedRotation = desc.body->fixedRotation;
    }
    for (auto& c : desc.colliders) {
        BoxCollider& collider = o.addCollider(c.size, c.offset, c.trigger);
        collider.setEnabled(c.enabled);
    }
    if (desc.audio) o.addAudio().volume = *desc.audio;
    if (desc.camera) o.addCamera() = *desc.camera;
    if (desc.ui) o.addUi(desc.ui->element.kind) = desc.ui->element;
    if (desc.particles) o.addParticles() = *desc.particles;
    // Behaviours are added in the order of the description, without gaps; bindAll pairs the two
    // lists by index.
    for (auto& b : desc.behaviours) {
        Behaviour& behaviour = o.addBehaviour(b.info->create(), *b.info);
        behaviour.setEnabled(b.enabled);
    }
    pending.push_back({&o, &desc});
    for (auto& child : desc.children)
        createTree(scene, child, &o, pending);
    return o;
}

// Rebuilds one list of button calls from its descriptions. A call is kept if it is the built-in
// SetActive, has a resolved method or switches a behaviour on or off; others are dropped.
void bindCalls(BuildContext& ctx, const Registry& registry, const std::vector<CallDesc>& descs,
               std::vector<ButtonCall>& out, const std::string& where) {
    out.clear();
    for (std::size_t i = 0; i < descs.size(); ++i) {
        const CallDesc& cd = descs[i];
        ctx.at(where + "[" + std::to_string(i) + "]");
        ButtonCall call;
        call.targetPath = cd.target;
        call.target = ctx.resolveObject(cd.target);
        GameObject* target = call.target.get();
        // An integer argument also sets hasArg. A boolean only fills arg, true giving 1 and false
        // 0.
        if (isInt(cd.arg)) {
            call.hasArg = true;
            call.arg = cd.arg.get<int>();
        } else if (cd.arg.is_boolean()) {
            call.arg = cd.arg.get<bool>() ? 1 : 0;
        }
        // Without a behaviour name, SetActive is meant for the object itself, so it is kept with
        // no method to look up.
        if (cd.behaviour.empty() && cd.method == "SetActive") {
            out.push_back(call);
            continue;
        }
        if (!cd.behaviour.empty()) {
            call.behaviour = registry.find(cd.behaviour);
            call.method = call.behaviour ? call.behaviour->method(cd.method) : nullptr;
            // A class's own SetEnabled method wins over the built-in switch.
            call.setsEnabled = call.behaviour && !call.method && cd.method == "SetEnabled";
            // The method was found through the class, not the object, so the target is checked
            // separately for a behaviour of that class. A failed check is reported, but the call
            // stays in the list.
            if (target && call.behaviour) {
                bool has = false;
                for (auto& b : target->behaviours())
                    has = has || &b->classInfo() == call.behaviour;
                if (!has)
                    ctx.error("object '" + target->path() + "' has no behaviour " + cd.behaviour);
            }
        } else if (target) {
            // A message: every behaviour of the target that has the method.
            for (auto& b : target->behaviours())
                if (!call.method) call.method = b->classInfo().method(cd.method);
            // A message keeps the first matching method found, as a sign that at least one
            // behaviour can take it.
            if (!call.method)
                ctx.error("no behaviour of '" + target->path() + "' has a method '" + cd.method +
                          "'");
        }
        if (call.method || call.setsEnabled) out.push_back(call);
    }
}

// Second pass: it relies on the whole tree being there, since any field or call may name any
// object in scope.
void bindAll(Scene& scene, BuildContext& ctx, const std::vector<Pending>& pending,
             const std::string& prefix) {
    const Registry& registry = scene.engine().registry();
    for (auto& [object, desc] : pending) {
        const std::string where = prefix + object->path();
        for (std::size_t i = 0; i < desc->behaviours.size(); ++i) {
            const BehaviourDesc& bd = desc->behaviours[i];
            Behaviour& b = *object->behaviours()[i];
            for (auto& [key, value] : bd.fields.items()) {
                ctx.at(where + ": " + bd.type + ": " + key);
                // A key that the class has no field for is skipped without a message.
                if (const FieldInfo* f = bd.info->field(key)) f->load(b, value, ctx);
            }
            // Runs after all fields of this behaviour are loaded; behaviours later in the order
            // still have theirs to come.
            if (bd.info->validate) {
                ctx.at(where + ": " + bd.type);
                bd.info->validate(b, ctx);
            }
        }
        // createTree adds a UI element exactly when the description has one, so the pointer can be
        // used unchecked here.
        if (desc->ui) {
            UiElement& ui = *object->ui();
            bindCalls(ctx, registry, desc->ui->onClick, ui.onClick, where + ": ui.onClick");
            bindCalls(ctx, registry, desc->ui->onPress, ui.onPress, where + ": ui.onPress");
            bindCalls(ctx, registry, desc->ui->onRelease, ui.onRelease, where + ": ui.onRelease");
        }
        scene.physics().attach(*object);
    }
}

} // namespace

// All roots share one context, so a reference may lead from one root's tree into another's. A bare
// name must then be unique across the whole scene description.
void Builder::buildScene(Scene& scene, const SceneDesc& desc, Diagnostics* diagnostics) {
    std::vector<Pending> pending;
    std::vector<GameObject*> roots;
    for (auto& root : desc.roots)
        roots.push_back(&createTree(scene, root, nullptr, pending));
    BuildContext ctx(scene, roots, desc.file, diagnostics);
    bindAll(scene, ctx, pending, "");
}

// Only the new root is in scope, so references stay within this copy: two copies of a template
// each find their own child, never the other's or a scene object of the same name.
GameObject* Builder::buildTemplate(Scene& scene, const Template& tmpl, Diagnostics* diagnostics) {
    std::vector<Pending> pending;
    GameObject& root = createTree(scene, tmpl.root, nullptr, pending);
    BuildContext ctx(scene, {&root}, tmpl.file, diagnostics);
    bindAll(scene, ctx, pending, "");
    return &root;
}

} // namespace hp
