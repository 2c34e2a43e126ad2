// Spawns copy a template's prototype: the copy must be what a fresh build is, point its
// references into itself, and the prototype must stay out of the game.
#include "Probe.h"
#include "TestWorld.h"

#include "game/Registration.h"
#include "platform/content/Builder.h"
#include "platform/content/Content.h"
#include "platform/world/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Shared by every Linker in the process, so a test must zero both after its world has started and
// before the spawns it wants to count.
int g_awakes = 0;
int g_starts = 0;

// Every kind of field a copy must carry over or point at itself.
class Linker final : public hp::Behaviour {
  public:
    std::string label;
    float speed = 0;
    hp::ObjectRef eye;
    hp::BehaviourRef<Linker> buddy;
    hp::ComponentRef<hp::UiElement> caption;
    std::vector<hp::ObjectRef> all;
    void awake() override { ++g_awakes; }
    void start() override { ++g_starts; }
    // The names given here are the keys the template JSON uses, so renaming one means changing
    // kThing with it. Both plain values and the four kinds of reference are registered.
    static void describe(hp::ClassBuilder<Linker>& c) {
        c.field("label", &Linker::label)
            .field("speed", &Linker::speed, {0, 100})
            .field("eye", &Linker::eye)
            .field("buddy", &Linker::buddy)
            .field("caption", &Linker::caption)
            .field("all", &Linker::all);
    }
};

// It cannot be copied: its templates are built at each spawn.
class Boxed final : public hp::Behaviour {
  public:
    // The unique_ptr deletes the implicit copy constructor, and that alone makes the class
    // impossible to copy. It is left out of describe, so the JSON never fills it: each constructed
    // Boxed allocates its own int.
    std::unique_ptr<int> box = std::make_unique<int>(0);
    float size = 0;
    static void describe(hp::ClassBuilder<Boxed>& c) { c.field("size", &Boxed::size); }
};

// Handed to TestWorld, so that the names in the templates' "type" entries resolve to these
// classes.
void registerSpawnTest(hp::Registry& r) {
    r.add<Linker>("Linker");
    r.add<Boxed>("Boxed");
}

// Three objects: the root Thing with two Linkers, an inactive Eye and a Label with a button. The
// references cover the directions a copy has to redirect: root to child by name and by path, child
// back to root, root to itself, and a button to its sibling. The second root Linker is disabled
// and Eye is inactive, so that the wake and start counts can tell these states apart.
const char* kThing = R"({"name": "Thing", "tag": "Enemy", "position": [0, 0, 2], "rotation": 10,
  "sprite": {"image": "pic", "size": [2, 1], "order": 3, "flipX": true},
  "body": {"type": "kinematic", "gravityScale": 0.5},
  "colliders": [{"size": [1, 2], "trigger": true}, {"size": [0.5, 0.5], "offset": [0, 1], "enabled": false}],
  "behaviours": [
    {"type": "Linker", "label": "root", "speed": 3, "eye": "Eye", "buddy": "Thing/Eye",
     "caption": "Label", "all": ["Thing", "Eye", "Label"]},
    {"type": "Linker", "enabled": false, "label": "off"}],
  "children": [
    {"name": "Eye", "position": [1, 0], "active": false,
     "behaviours": [{"type": "Linker", "label": "eye", "eye": "Thing"}]},
    {"name": "Label", "ui": {"type": "button", "text": "Go", "rect": [0, 0, 10, 10],
     "onClick": [{"target": "Eye", "call": "SetActive", "arg": true}]}, "particles": {"count": 4}}]})";

// The same tree, component and behaviour flags, whichever way it was made.
void expectSameTree(const hp::GameObject& a, const hp::GameObject& b) {
    // Each recursive call adds its own trace, so a failure deep in the tree is printed with the
    // paths of all its ancestors.
    SCOPED_TRACE(a.path());
    EXPECT_EQ(a.name(), b.name());
    EXPECT_EQ(a.tag(), b.tag());
    EXPECT_EQ(a.activeSelf(), b.activeSelf());
    // A spawn places and turns the root.
    if (a.parent()) {
        EXPECT_EQ(a.localPosition(), b.localPosition());
        EXPECT_EQ(a.localRotation(), b.localRotation());
    }
    // The negation turns both pointers into bools, so presence is compared and not the address. It
    // is an ASSERT because the block below dereferences both sides. A failed ASSERT leaves only
    // this call, and the comparison of the siblings goes on.
    ASSERT_EQ(!a.sprite(), !b.sprite());
    if (a.sprite()) {
        EXPECT_EQ(a.sprite()->image, b.sprite()->image);
        EXPECT_EQ(a.sprite()->size, b.sprite()->size);
        EXPECT_EQ(a.sprite()->order, b.sprite()->order);
        EXPECT_EQ(a.sprite()->flipX, b.sprite()->flipX);
    }
    ASSERT_EQ(!a.body(), !b.body());
    if (a.body()) {
        EXPECT_EQ(a.body()->type, b.body()->type);
        EXPECT_EQ(a.body()->mass, b.body()->mass);
        EXPECT_EQ(a.body()->gravityScale, b.body()->gravityScale);
    }
    // Sizes must match before the loop, which uses one index for both lists and so also requires
    // the same order.
    ASSERT_EQ(a.colliders().size(), b.colliders().size());
    for (std::size_t i = 0; i < a.colliders().size(); ++i) {
        EXPECT_EQ(a.colliders()[i]->size, b.colliders()[i]->size);
        EXPECT_EQ(a.colliders()[i]->offset, b.colliders()[i]->offset);
        EXPECT_EQ(a.colliders()[i]->trigger, b.colliders()[i]->trigger);
        EXPECT_EQ(a.colliders()[i]->enabled(), b.colliders()[i]->enabled());
    }
    ASSERT_EQ(!a.ui(), !b.ui());
    if (a.ui()) {
        EXPECT_EQ(a.ui()->kind, b.ui()->kind);
        EXPECT_EQ(a.ui()->text, b.ui()->text);
        // Targets are compared by path, because the two trees hold different objects. A target in
        // the wrong tree would have the same path and pass here; the caller checks identity
        // separately. Each onClick entry must have a target, as it is dereferenced.
        ASSERT_EQ(a.ui()->onClick.size(), b.ui()->onClick.size());
        for (std::size_t i = 0; i < a.ui()->onClick.size(); ++i)
            EXPECT_EQ(a.ui()->onClick[i].target->path(), b.ui()->onClick[i].target->path());
    }
    // For these three only presence is compared, not their settings.
    EXPECT_EQ(!a.particles(), !b.particles());
    EXPECT_EQ(!a.animator(), !b.animator());
    EXPECT_EQ(!a.audio(), !b.audio());
    ASSERT_EQ(a.behaviours().size(), b.behaviours().size());
    for (std::size_t i = 0; i < a.behaviours().size(); ++i) {
        // Equal addresses mean the same registered class. Field values of behaviours are not
        // compared here, so a test that cares about them has to read them itself.
        EXPECT_EQ(&a.behaviours()[i]->classInfo(), &b.behaviours()[i]->classInfo());
        EXPECT_EQ(a.behaviours()[i]->enabled(), b.behaviours()[i]->enabled());
    }
    ASSERT_EQ(a.children().size(), b.children().size());
    for (std::size_t i = 0; i < a.children().size(); ++i)
        expectSameTree(*a.children()[i], *b.children()[i]);
}

// Under `root`, and not the prototype's nor another copy's.
bool inside(const hp::GameObject* o, const hp::GameObject& root) {
    // Climbs to the topmost ancestor, so root must itself have no parent. A null object skips the
    // loop and gives false, since the address of root is never null.
    while (o && o->parent())
        o = o->parent();
    return o == &root;
}

TEST(Spawn, ACopyIsAFreshBuildWhoseReferencesPointIntoItself) {
    testing_support::TestWorld w(registerSpawnTest);
    w.addTemplate("Thing", kThing);
    w.addScene(R"([{"name": "Ground"}])");
    w.start();
    // Zeroed after start, so nothing woken while the scene opened is counted.
    g_awakes = g_starts = 0;
    const std::size_t before = w.scene().objects().size();
    hp::GameObject* a = w.spawn("Thing", {1, 1});
    hp::GameObject* b = w.spawn("Thing", {5, 1});
    ASSERT_TRUE(a && b);
    // Two spawns of three objects each make 6. A prototype listed in the scene would make it 9.
    // The fresh build comes after this check because it would add to the list as well.
    EXPECT_EQ(w.scene().objects().size(), before + 6) << "the prototype is in no list";
    hp::Diagnostics d;
    hp::GameObject* fresh =
        hp::Builder::buildTemplate(w.scene(), *w.content().findTemplate("Thing"), &d);
    EXPECT_TRUE(d.empty());
    expectSameTree(*a, *fresh);
    expectSameTree(*b, *fresh);

    // The fresh build goes through the same checks as the copies, which shows that the
    // expectations describe a normal build and not something peculiar to copying.
    for (hp::GameObject* root : {a, b, fresh}) {
        // With two Linkers on the root this returns the first, the one labelled "root"; the
        // disabled one is reached by index further down.
        auto& l = *root->getBehaviour<Linker>();
        EXPECT_EQ(l.label, "root");
        EXPECT_EQ(l.speed, 3);
        EXPECT_EQ(l.eye.get(), root->child("Eye"));
        // Must stop the test when empty, because the next line dereferences it.
        ASSERT_TRUE(l.buddy);
        EXPECT_EQ(&l.buddy->gameObject(), root->child("Eye"));
        EXPECT_EQ(l.caption.get(), root->child("Label")->ui());
        ASSERT_EQ(l.all.size(), 3u);
        EXPECT_EQ(l.all[0].get(), root);
        for (auto& r : l.all)
            EXPECT_TRUE(inside(r.get(), *root));
        EXPECT_EQ(root->behaviours()[1]->enabled(), false);
        EXPECT_EQ(static_cast<Linker&>(*root->behaviours()[1]).label, "off");
        auto& eye = *root->child("Eye")->getBehaviour<Linker>();
        EXPECT_EQ(eye.eye.get(), root);
        EXPECT_EQ(root->child("Label")->ui()->onClick[0].target.get(), root->child("Eye"));
    }
    // Had the copies kept the prototype's reference, both would hold the same object and compare
    // equal.
    EXPECT_NE(a->getBehaviour<Linker>()->eye, b->getBehaviour<Linker>()->eye);

    // The copies live as objects do, the prototype not at all: woken once each (the eyes
    // are inactive), a body each, and each button its own copy's.
    const std::size_t bodies = w.scene().physics().bodyCount();
    w.frames(2);
    // Two copies with two root Linkers each give 4. The fresh build has two as well, so waking it
    // would give 6: building a template directly wakes nothing.
    EXPECT_EQ(g_awakes, 4) << "both root behaviours of each copy, the disabled one too";
    EXPECT_EQ(g_starts, 2) << "the disabled one waits";
    EXPECT_EQ(bodies, 3u) << "the ground has none; two copies and the fresh build";
    // The action sets its target active. Only b's Eye may change; a target shared between the
    // copies would switch on the wrong one or both.
    b->child("Label")->ui()->onClick[0].invoke();
    EXPECT_TRUE(b->child("Eye")->activeSelf());
    EXPECT_FALSE(a->child("Eye")->activeSelf());
}

// A removed copy is kept, parts and behaviours, and the next spawn is made in it: what its
// last life changed must not show, and nothing kept of that life may reach the new one.
TEST(Spawn, TheNextSpawnInARemovedCopyIsAFreshCopyAndTheOldReferencesReadEmpty) {
    testing_support::TestWorld w(registerSpawnTest);
    w.addTemplate("Thing", kThing);
    w.addScene(R"([{"name": "Ground"}])");
    w.start();
    hp::GameObject* first = w.spawn("Thing", {1, 1});
    w.frames(1);
    // A life that changes all it can.
    auto& root = *first->getBehaviour<Linker>();
    root.label = "a label far too long to sit in the string's own room";
    root.speed = 99;
    root.eye = w.object("Ground").ref();
    root.all.clear();
    first->setTag("Changed");
    first->sprite()->image = "another picture with a long name";
    first->colliders()[0]->setEnabled(false);
    first->behaviours()[1]->setEnabled(true);
    first->child("Eye")->setActive(true);
    first->child("Label")->ui()->text = "Gone";
    const hp::ObjectRef old = first->ref(), oldEye = first->child("Eye")->ref();
    const hp::BehaviourRef<Linker> oldLinker(old);
    w.scene().destroy(*first);
    w.frames(1);
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldLinker);

    g_awakes = g_starts = 0;
    hp::GameObject* again = w.spawn("Thing", {5, 1});
    ASSERT_EQ(again, first) << "the kept copy is the one taken";
    EXPECT_FALSE(old) << "a new id, not the old one";
    EXPECT_FALSE(oldEye);
    hp::Diagnostics d;
    hp::GameObject* fresh =
        hp::Builder::buildTemplate(w.scene(), *w.content().findTemplate("Thing"), &d);
    expectSameTree(*again, *fresh);
    auto& l = *again->getBehaviour<Linker>();
    EXPECT_EQ(l.label, "root");
    EXPECT_EQ(l.speed, 3);
    EXPECT_EQ(l.eye.get(), again->child("Eye"));
    ASSERT_EQ(l.all.size(), 3u);
    EXPECT_EQ(l.all[0].get(), again);
    EXPECT_EQ(again->child("Label")->ui()->onClick[0].target.get(), again->child("Eye"));
    EXPECT_EQ(again->position().x, 5);
    w.frames(1);
    EXPECT_EQ(g_awakes, 2) << "woken again: the root's two behaviours, the eye is inactive";
    EXPECT_EQ(g_starts, 1);
    EXPECT_EQ(w.scene().physics().bodyCount(), 2u) << "its body attached again, and the fresh one";
}

TEST(Spawn, AClassThatCannotBeCopiedIsBuiltAtEachSpawn) {
    testing_support::TestWorld w(registerSpawnTest);
    w.addTemplate("Crate", R"({"name": "Crate", "behaviours": [{"type": "Boxed", "size": 2}]})");
    w.addScene(R"([{"name": "Ground"}])");
    w.start();
    // Confirms the premise: the registry holds no copy function for this class, so the spawns
    // below cannot go through one.
    EXPECT_FALSE(w.registry().find("Boxed")->copy);
    hp::GameObject* a = w.spawn("Crate", {0, 0});
    hp::GameObject* b = w.spawn("Crate", {1, 0});
    EXPECT_EQ(a->getBehaviour<Boxed>()->size, 2);
    EXPECT_EQ(b->getBehaviour<Boxed>()->size, 2);
    // Compares the two held addresses. Both are non-null and differ, so the constructor ran for
    // each spawn, while the size of 2 shows that the JSON was applied each time too.
    EXPECT_NE(a->getBehaviour<Boxed>()->box, b->getBehaviour<Boxed>()->box);
}

// A template laid into scenes names their objects; spawned alone, it has none of them. The
// copy is what a fresh build is, with every reference out of it empty and each said once,
// with where and why: a button keeps only the calls that have an object (a call of
// nothing used to stay, and reading its object crashed).
TEST(Spawn, ATemplateNamingObjectsOutsideItSpawnsWithoutThem) {
    for (const char* behaviour : {"Linker", "Boxed"}) { // copied, and built at each spawn
        SCOPED_TRACE(behaviour);
        testing_support::TestWorld w(registerSpawnTest);
        w.addTemplate("Lost", std::string(R"({"name": "Lost", "behaviours": [{"type": ")") +
                                  behaviour + R"("}, {"type": "Linker", "eye": "Player",
                        "buddy": "Lost/Eye", "caption": "Canvas/Label", "all": ["Player", "Lost"]}],
          "children": [{"name": "Eye", "behaviours": [{"type": "Linker"}]},
                       {"name": "Button", "ui": {"type": "button",
            "onClick": [{"target": "Player", "call": "SetActive", "arg": false},
                        {"target": "Canvas", "call": "Linker.SetEnabled", "arg": false},
                        {"target": "Eye", "call": "SetActive", "arg": false}],
            "onPress": [{"target": "Player", "call": "Message"}]}}]})");
        w.addScene(R"([{"name": "Player", "behaviours": [{"type": "Linker"}]},
                       {"name": "Canvas", "children": [{"name": "Label", "ui": {"type": "text"}}]}])");
        w.start();
        testing_support::LogCapture log;
        hp::GameObject* a = w.spawn("Lost", {0, 0});
        hp::GameObject* b = w.spawn("Lost", {1, 0});
        ASSERT_TRUE(a && b);
        // Each reference out of it, said once a prototype, or at each build of a class that
        // cannot be copied.
        const int builds = std::string(behaviour) == "Linker" ? 1 : 2;
        EXPECT_EQ(log.count("inside template Lost: a spawned template reaches only its own "
                            "objects"),
                  6 * builds);
        EXPECT_EQ(log.count("templates/Lost.json: Lost/Button: ui.onClick[1]: no object 'Canvas' "
                            "inside template Lost"),
                  builds);
        EXPECT_EQ(log.count("templates/Lost.json: Lost: Linker: caption: no object 'Canvas/Label' "
                            "inside template Lost"),
                  builds);
        for (hp::GameObject* root : {a, b}) {
            const hp::UiElement& button = *root->child("Button")->ui();
            ASSERT_EQ(button.onClick.size(), 1u) << "only the call of its own Eye";
            EXPECT_EQ(button.onClick[0].target->path(), root->child("Eye")->path());
            EXPECT_TRUE(button.onPress.empty());
            auto& l = static_cast<Linker&>(*root->behaviours()[1]);
            EXPECT_FALSE(l.eye);
            EXPECT_FALSE(l.caption);
            EXPECT_EQ(&l.buddy->gameObject(), root->child("Eye"));
            ASSERT_EQ(l.all.size(), 2u);
            EXPECT_FALSE(l.all[0]);
            EXPECT_EQ(l.all[1].get(), root);
        }
        w.frames(2);
        w.click("Button");
        w.press("Button");
        w.frames(1);
        EXPECT_TRUE(w.object("Player").activeSelf()) << "the scene's objects are not reached";
        EXPECT_FALSE(a->child("Eye")->activeSelf());
        EXPECT_TRUE(b->child("Eye")->activeSelf()) << "each copy's calls are its own";
    }
}

// The shipped templates spawn by copy: every game class can be copied, and a copy of each
// template has the tree a fresh build has.
TEST(Spawn, EveryShippedTemplateSpawnsByCopyAsItBuilds) {
    hp::Registry registry;
    game::registerAll(registry);
    for (auto& c : registry.classes()) {
        EXPECT_TRUE(c->copy) << c->name << " cannot be copied: its templates build at each spawn";
        EXPECT_TRUE(c->assign) << c->name
                               << " cannot be assigned: each of its spawns allocates afresh";
    }
    hp::Diagnostics d;
    auto content = hp::Content::load(std::getenv("HP_CONTENT_DIR"), registry, d);
    ASSERT_TRUE(d.empty());
    {
        hp::Engine engine(*content, registry);
        engine.openScene(0);
        hp::Scene& scene = *engine.scene();
        // What the scenes spawn; a template only laid into scenes (a level's canvas) names
        // their objects and is never built alone.
        std::vector<const hp::Template*> spawned;
        for (int i = 0; i < content->sceneCount(); ++i) {
            hp::Scene scratch(engine, i, content->scene(i)->name);
            hp::Builder::buildScene(scratch, *content->scene(i), &d, &spawned);
            scratch.close();
        }
        ASSERT_GT(spawned.size(), 20u);
        // Built and copied without waking: no level is around them.
        for (std::size_t i = 0; i < spawned.size(); ++i) {
            const hp::Template* tmpl = spawned[i];
            SCOPED_TRACE(tmpl->name);
            const auto prototype = hp::Builder::buildPrototype(scene, *tmpl);
            ASSERT_TRUE(prototype);
            hp::GameObject* copy = hp::Builder::copyPrototype(scene, *prototype);
            hp::GameObject* fresh = hp::Builder::buildTemplate(scene, *tmpl, &d, &spawned);
            expectSameTree(*copy, *fresh);
        }
        EXPECT_TRUE(d.empty());
        // One only laid into scenes copies as it builds too, what it names of theirs left
        // out (reading those calls' objects crashed here).
        testing_support::LogCapture log;
        for (auto& [name, tmpl] : content->templates()) {
            if (std::find(spawned.begin(), spawned.end(), tmpl.get()) != spawned.end()) continue;
            SCOPED_TRACE(name);
            const auto prototype = hp::Builder::buildPrototype(scene, *tmpl);
            ASSERT_TRUE(prototype);
            hp::Diagnostics alone;
            expectSameTree(*hp::Builder::copyPrototype(scene, *prototype),
                           *hp::Builder::buildTemplate(scene, *tmpl, &alone));
        }
        EXPECT_GT(log.count("inside template LevelPlay"), 0);
        engine.shutdown();
    }
    registry.resetClassState();
}

// A template the scene's fields name is built as the scene opens: a problem in its fields
// is said then, once, and not again at each spawn.
TEST(Spawn, TheTemplatesAScenesFieldsNameAreBuiltAsItOpens) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::filesystem::create_directories(dir.path() / "templates");
    // Each temporary stream is closed at the end of its statement, so the files are complete
    // before Content::load reads them.
    std::ofstream(dir.path() / "game.json") << R"({"scenes": ["scenes/a.json"]})";
    std::ofstream(dir.path() / "scenes/a.json")
        << R"([{"name": "Maker", "behaviours": [{"type": "Probe", "spawnTemplate": "Odd"}]}])";
    // No object is called Nobody, so building this template logs one message, which serves as a
    // counter of builds.
    std::ofstream(dir.path() / "templates/Odd.json")
        << R"({"name": "Odd", "behaviours": [{"type": "Probe", "target": "Nobody"}]})";
    hp::Registry registry;
    probe::registerProbe(registry);
    hp::Diagnostics d;
    auto content = hp::Content::load(dir.path(), registry, d, hp::Content::Parse::OnFirstUse);
    // Capturing has to begin before the scene opens, since the first count is about what opening
    // it logs.
    testing_support::LogCapture log;
    hp::Engine engine(*content, registry);
    engine.openScene(0);
    // One message before anything has been spawned: the template was already built.
    EXPECT_EQ(log.count("no object 'Nobody'"), 1);
    auto& maker = *engine.scene()->find("Maker")->getBehaviour<probe::Probe>();
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(maker.spawn(maker.spawnTemplate, hp::Vec2{0, 0}), nullptr);
    // Still 1 after three spawns; building at each spawn would have made it 4.
    EXPECT_EQ(log.count("no object 'Nobody'"), 1);
    engine.shutdown();
    registry.resetClassState();
}

} // namespace
