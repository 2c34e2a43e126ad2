/*
 * Turns object descriptions into live objects and makes fast copies of templates for spawning.
 * Every build runs in two passes: createTree makes the objects with their components and
 * behaviours and lists them as Pending, then bindAll loads fields and button calls through a
 * BuildContext, which looks up names among objects that by then all exist. A scene or a lone
 * template is built straight into the Scene, while buildPrototype builds the same tree detached
 * and copyPrototype later clones it. The clone keeps the prototype's object order, so a reference
 * is moved to the copy by matching its index in the prototype's refs.
 */
#include "platform/content/Builder.h"

#include "platform/base/JsonNumbers.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Scene.h"
#include "platform/world/Physics.h"

#include <algorithm>
#include <functional>

namespace hp {

namespace {

// Resolves references among the objects just built: "Root/Child/Leaf" from one of the
// scope's roots, or a name that only one object in the scope carries.
class BuildContext final : public FieldContext {
  public:
    BuildContext(Scene& scene, std::vector<GameObject*> roots, std::string file, Diagnostics* d)
        : scene_(scene), roots_(std::move(roots)), file_(std::move(file)), d_(d) {}
    // A template built alone: only its own tree is there to name.
    static BuildContext alone(Scene& scene, GameObject& root, const Template& tmpl,
                              Diagnostics* d) {
        // The single root limits each lookup to this template's own tree.
        BuildContext ctx(scene, {&root}, tmpl.file, d);
        // Ends the "no object" message; a context made for a whole scene leaves it empty.
        ctx.outside_ =
            " inside template " + tmpl.name + ": a spawned template reaches only its own objects";
        return ctx;
    }

    // The place stays in force until the next call, so it is set before each field, validation or
    // button call whose errors should name it.
    void at(std::string where) { where_ = std::move(where); }

    // A path with a slash is followed from the first root that carries its first part; a plain
    // name is searched for through every root's whole tree. An empty path gives an empty reference
    // and no error, while a failed or ambiguous lookup reports one and also gives an empty
    // reference.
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
                    // The count goes up only when the name matches, and the first match is kept.
                    // With three objects named Door, found is the first and matches ends at 3,
                    // which is then reported as ambiguous.
                    if (o->name() == path && matches++ == 0) found = o;
                });
            if (matches > 1) {
                error("'" + std::string(path) + "' names " + std::to_string(matches) +
                      " objects; give the path, as Parent/Child");
                return {};
            }
        }
        if (!found) {
            error("no object '" + std::string(path) + "'" + outside_);
            return {};
        }
        return found->ref();
    }

    // Besides finding the template, it notes it once in used_, in order of first mention.
    // buildScene and buildPrototype read that list to prepare the prototypes of what may be
    // spawned.
    const Template* resolveTemplate(std::string_view name) override {
        const Template* t = scene_.engine().content().findTemplate(name);
        if (!t) error("no template named '" + std::string(name) + "'");
        if (t && std::find(used_.begin(), used_.end(), t) == used_.end()) used_.push_back(t);
        return t;
    }
    // The templates the fields name: what the objects may spawn.
    const std::vector<const Template*>& used() const { return used_; }

    bool soundExists(std::string_view name) override {
        return scene_.engine().content().hasSound(name);
    }

    // With diagnostics the message is collected under the file and place; without them, as in
    // buildPrototype, it becomes a log warning. Neither stops the build.
    void error(std::string_view message) override {
        if (d_)
            d_->error(file_, where_, std::string(message));
        else
            Log::warning(file_ + ": " + where_ + ": " + std::string(message));
    }

  private:
    // Visits the object itself before its children, depth first.
    template <class F> static void visit(GameObject* o, F&& f) {
        f(o);
        for (GameObject* c : o->children())
            visit(c, f);
    }

    Scene& scene_;
    std::vector<GameObject*> roots_;
    std::string file_, where_, outside_;
    Diagnostics* d_;
    std::vector<const Template*> used_;
};

// Pairs an object with the description it came from. Both are borrowed pointers, so the
// description tree must outlive the binding pass.
struct Pending {
    GameObject* object;
    const ObjectDesc* desc;
};

// Makes an object of the tree: one in the scene, or one of a prototype.
using MakeObject = std::function<GameObject&(const std::string& name, GameObject* parent)>;

// Works the same for scene and detached objects, since only `make` differs. Fields and button
// calls wait for bindAll, because they may name objects not made yet.
GameObject& createTree(const MakeObject& make, const ObjectDesc& desc, GameObject* parent,
                       std::vector<Pending>& pending) {
    GameObject& o = make(desc.name, parent);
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
    // Added in the order of the description, as bindAll pairs the two lists by index.
    for (auto& b : desc.behaviours) {
        Behaviour& behaviour = o.addBehaviour(b.info->create(), *b.info);
        behaviour.setEnabled(b.enabled);
    }
    // Noted before its children, so a parent comes ahead of everything below it in the list.
    pending.push_back({&o, &desc});
    for (auto& child : desc.children)
        createTree(make, child, &o, pending);
    return o;
}

void bindCalls(BuildContext& ctx, const Registry& registry, const std::vector<CallDesc>& descs,
               std::vector<ButtonCall>& out, const std::string& where) {
    // The element was copied whole from the description, so its lists are emptied and hold only
    // calls bound here.
    out.clear();
    for (std::size_t i = 0; i < descs.size(); ++i) {
        const CallDesc& cd = descs[i];
        ctx.at(where + "[" + std::to_string(i) + "]");
        ButtonCall call;
        call.targetPath = cd.target;
        call.target = ctx.resolveObject(cd.target);
        GameObject* target = call.target.get();
        // Said above; a call of nothing is left out, so every call a button keeps has its
        // object, in a copy too.
        if (!target) continue;
        if (isInt(cd.arg)) {
            call.hasArg = true;
            call.arg = cd.arg.get<int>();
        } else if (cd.arg.is_boolean()) {
            call.arg = cd.arg.get<bool>() ? 1 : 0;
        }
        // Without a behaviour named, SetActive is aimed at the object itself, so it is kept with
        // no method looked up.
        if (cd.behaviour.empty() && cd.method == "SetActive") {
            out.push_back(call);
            continue;
        }
        if (!cd.behaviour.empty()) {
            call.behaviour = registry.find(cd.behaviour);
            call.method = call.behaviour ? call.behaviour->method(cd.method) : nullptr;
            // A class's own SetEnabled method wins over the built-in switch.
            call.setsEnabled = call.behaviour && !call.method && cd.method == "SetEnabled";
            if (call.behaviour) {
                bool has = false;
                for (auto& b : target->behaviours())
                    has = has || &b->classInfo() == call.behaviour;
                if (!has)
                    ctx.error("object '" + target->path() + "' has no behaviour " + cd.behaviour);
            }
        } else {
            // A message: every behaviour of the target that has the method.
            for (auto& b : target->behaviours())
                if (!call.method) call.method = b->classInfo().method(cd.method);
            // The search above stops at the first behaviour class that has the method; null here
            // means none did, and the call is left out.
            if (!call.method)
                ctx.error("no behaviour of '" + target->path() + "' has a method '" + cd.method +
                          "'");
        }
        if (call.method || call.setsEnabled) out.push_back(call);
    }
}

// Needs the whole tree to exist, so that a field may name an object that comes later in it. Each
// object has its fields loaded first, then its button calls bound, and joins physics last.
void bindAll(Scene& scene, BuildContext& ctx, const std::vector<Pending>& pending,
             const std::string& prefix, bool attach = true) {
    const Registry& registry = scene.engine().registry();
    for (auto& [object, desc] : pending) {
        const std::string where = prefix + object->path();
        for (std::size_t i = 0; i < desc->behaviours.size(); ++i) {
            const BehaviourDesc& bd = desc->behaviours[i];
            Behaviour& b = *object->behaviours()[i];
            for (auto& [key, value] : bd.fields.items()) {
                ctx.at(where + ": " + bd.type + ": " + key);
                // A key the class has no field for is passed over.
                if (const FieldInfo* f = bd.info->field(key)) f->load(b, value, ctx);
            }
            // Runs once all of this behaviour's fields are loaded, so it can judge them together.
            if (bd.info->validate) {
                ctx.at(where + ": " + bd.type);
                bd.info->validate(b, ctx);
            }
        }
        if (desc->ui) {
            UiElement& ui = *object->ui();
            bindCalls(ctx, registry, desc->ui->onClick, ui.onClick, where + ": ui.onClick");
            bindCalls(ctx, registry, desc->ui->onPress, ui.onPress, where + ": ui.onPress");
            bindCalls(ctx, registry, desc->ui->onRelease, ui.onRelease, where + ": ui.onRelease");
        }
        if (attach) scene.physics().attach(*object);
    }
}

// The returned function holds the scene by reference and must not outlive it.
MakeObject inScene(Scene& scene) {
    return [&scene](const std::string& name, GameObject* parent) -> GameObject& {
        return scene.createObject(name, parent);
    };
}

// One class without a copy function, anywhere in the tree, rules out the whole template.
bool copyable(const ObjectDesc& desc) {
    for (const BehaviourDesc& b : desc.behaviours)
        if (!b.info->copy) return false;
    for (const ObjectDesc& child : desc.children)
        if (!copyable(child)) return false;
    return true;
}

// References into the prototype, read as references into the copy.
class CopyRemap final : public RefRemap {
  public:
    CopyRemap(const Prototype& from, const std::vector<GameObject*>& to) : from_(from), to_(to) {}
    // The position in the prototype's refs is also the position in the copy: a reference equal to
    // refs[2] becomes one to the third object made. A reference that matches none, such as an
    // empty one, comes back unchanged.
    ObjectRef operator()(const ObjectRef& ref) const override {
        for (std::size_t i = 0; i < from_.refs.size(); ++i)
            if (ref == from_.refs[i]) return to_[i]->ref();
        return ref;
    }

  private:
    const Prototype& from_;
    const std::vector<GameObject*>& to_;
};

void remapCalls(std::vector<ButtonCall>& calls, const RefRemap& to) {
    for (ButtonCall& call : calls)
        call.target = to(call.target);
}

} // namespace

namespace {
// Adds to what the caller's list already holds, without repeats: B in the list and A, B used gives
// B, A. A null list means the caller does not want them.
void gather(const std::vector<const Template*>& used, std::vector<const Template*>* spawns) {
    if (!spawns) return;
    for (const Template* t : used)
        if (std::find(spawns->begin(), spawns->end(), t) == spawns->end()) spawns->push_back(t);
}
} // namespace

void Builder::buildScene(Scene& scene, const SceneDesc& desc, Diagnostics* diagnostics,
                         std::vector<const Template*>* spawns) {
    std::vector<Pending> pending;
    std::vector<GameObject*> roots;
    for (auto& root : desc.roots)
        roots.push_back(&createTree(inScene(scene), root, nullptr, pending));
    // Takes its own copy of the roots, so it is made only after the loop has filled them.
    BuildContext ctx(scene, roots, desc.file, diagnostics);
    bindAll(scene, ctx, pending, "");
    gather(ctx.used(), spawns);
    // What the scene may spawn is made ready as it opens, not in the middle of play. The
    // checker's scenes spawn nothing.
    if (!diagnostics)
        for (const Template* t : ctx.used())
            scene.prototype(*t);
}

GameObject* Builder::buildTemplate(Scene& scene, const Template& tmpl, Diagnostics* diagnostics,
                                   std::vector<const Template*>* spawns) {
    std::vector<Pending> pending;
    GameObject& root = createTree(inScene(scene), tmpl.root, nullptr, pending);
    BuildContext ctx = BuildContext::alone(scene, root, tmpl, diagnostics);
    bindAll(scene, ctx, pending, "");
    gather(ctx.used(), spawns);
    return &root;
}

// Defined here, where GameObject is a complete type, as deleting through unique_ptr requires.
Prototype::~Prototype() = default;

namespace {
// Copies of each prototype object made ready as the scene opens, at the least: twice as many
// as an earlier scene held at once, when there was one, as play differs from play. More are
// kept as copies are removed, so only a crowd bigger than any before it allocates.
constexpr std::size_t kSparesMadeReady = 8;
} // namespace

// Builds and binds the tree detached, then withdraws it from the engine and the scene, and last
// sets up room for copies. Binding comes before the withdrawal because loading fields resolves
// references to these objects.
std::unique_ptr<Prototype> Builder::buildPrototype(Scene& scene, const Template& tmpl) {
    if (!copyable(tmpl.root)) return nullptr;
    auto p = std::make_unique<Prototype>();
    const MakeObject detached = [&](const std::string& name, GameObject* parent) -> GameObject& {
        int parentIndex = -1;
        // Finds the parent's index among the objects made so far; the root's null parent matches
        // none and leaves -1. A root with child A, A's child B and a second child C gives parents
        // -1, 0, 1, 0.
        for (std::size_t i = 0; i < p->objects.size(); ++i)
            if (p->objects[i].get() == parent) parentIndex = static_cast<int>(i);
        p->objects.push_back(scene.createDetached(name, parent));
        p->parents.push_back(parentIndex);
        // Taken while the object still holds its slot: references loaded into fields later have
        // this same value, and CopyRemap compares against it.
        p->refs.push_back(p->objects.back()->ref());
        return *p->objects.back();
    };
    std::vector<Pending> pending;
    GameObject& root = createTree(detached, tmpl.root, nullptr, pending);
    BuildContext ctx = BuildContext::alone(scene, root, tmpl, nullptr);
    bindAll(scene, ctx, pending, "", /*attach=*/false);
    // Read, it is only ever copied: its behaviours leave the engine's lists, and its slots
    // go back, so that no reference reaches it.
    for (auto& o : p->objects) {
        for (auto& b : o->behaviours())
            scene.engine().unregisterBehaviour(*b);
        scene.releaseDetached(*o);
    }
    // If 3 copies were held before, room is 8; if 10 were, it is 20.
    const std::size_t room = std::max(kSparesMadeReady, 2 * scene.engine().copiesHeld(tmpl));
    // One list per object in the same order, so copyPrototype can use one index for both.
    for (auto& o : p->objects)
        p->spareLists.push_back(scene.addSpareList(*o, room));
    p->copying.reserve(p->objects.size());
    // And what its copies may spawn in turn.
    for (const Template* t : ctx.used())
        scene.prototype(*t);
    return p;
}

// Makes every object first and only then remaps references, since a field of the root may point at
// a child copied later.
GameObject* Builder::copyPrototype(Scene& scene, const Prototype& prototype) {
    std::vector<GameObject*>& made = prototype.copying;
    made.clear();
    for (std::size_t i = 0; i < prototype.objects.size(); ++i) {
        const GameObject& from = *prototype.objects[i];
        // A parent stands before its children in the prototype, so its copy is already in `made`
        // when the child asks for it.
        const int parent = prototype.parents[i];
        GameObject& o =
            scene.createCopy(prototype.spareLists[i], from.name(),
                             parent < 0 ? nullptr : made[static_cast<std::size_t>(parent)]);
        o.setLocalRotation(from.localRotation());
        o.setLocalPosition(from.localPosition());
        o.setActive(from.activeSelf()); // nothing has woken yet: this only sets the flag
        o.copyPartsOf(from);
        o.adoptBehaviours();
        made.push_back(&o);
    }
    const CopyRemap remap(prototype, made);
    for (GameObject* o : made) {
        // Only fields whose class gives them a remap function are touched; the others keep the
        // value copied from the prototype.
        for (auto& b : o->behaviours())
            for (const FieldInfo& f : b->classInfo().fields)
                if (f.remap) f.remap(*b, remap);
        if (UiElement* ui = o->ui()) {
            remapCalls(ui->onClick, remap);
            remapCalls(ui->onPress, remap);
            remapCalls(ui->onRelease, remap);
        }
        scene.physics().attach(*o);
    }
    // The root is the first object of a prototype, so its copy is the first made.
    return made.front();
}

} // namespace hp
