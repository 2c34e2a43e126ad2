/*
 * Builds a headless engine out of JSON strings and drives it for tests, with helpers for temporary
 * folders, shell commands and log lines. Templates and scenes are parsed as they are added and
 * kept in the world; the first start turns them into content and runs an engine over it. Looking
 * up objects, spawning and button input all go through that engine, so they need a start first.
 * Bad data or a missing object ends in fail, which marks the test failed and throws.
 */
#include "TestWorld.h"

#include "game/Registration.h"
#include "platform/base/Log.h"
#include "platform/content/Diagnostics.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <stdexcept>

#include <sys/wait.h>

namespace testing_support {

TestWorld::TestWorld() : TestWorld(nullptr) {}

// Extra behaviours are registered before the reset, so their class-wide fields start fresh too.
TestWorld::TestWorld(void (*registerExtra)(hp::Registry&)) {
    game::registerAll(registry_);
    if (registerExtra) registerExtra(registry_);
    registry_.resetClassState();
}

// The engine goes first, so nothing its teardown does can leave class-wide state behind for the
// next test.
TestWorld::~TestWorld() {
    engine_.reset();
    registry_.resetClassState();
}

void TestWorld::fail(const std::string& message) {
    // ADD_FAILURE only records the failure; the throw is what leaves the caller, including callers
    // that must return a value.
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

void TestWorld::addTemplate(const std::string& name, const std::string& json) {
    hp::Diagnostics d;
    const std::string file = "templates/" + name + ".json";
    auto j = hp::Content::parseJson(json, file, d);
    std::optional<hp::ObjectDesc> root;
    // Finds only templates added earlier, so one that refers to another must be added after it.
    hp::Content::TemplateLookup lookup = [this](std::string_view n) -> const hp::Template* {
        for (auto& t : templates_)
            if (t->name == n) return t.get();
        return nullptr;
    };
    static const hp::Content empty;
    if (j) root = hp::Content::parseObject(*j, registry_, empty, lookup, file, "", d);
    if (!d.empty() || !root)
        fail("template " + name + ": " + (d.empty() ? "no object" : d.items()[0].text()));
    auto t = std::make_unique<hp::Template>();
    t->name = name;
    t->file = file;
    t->root = std::move(*root);
    templates_.push_back(std::move(t));
}

int TestWorld::addScene(const std::string& json) {
    hp::Diagnostics d;
    // The number in the name equals the index returned: the first scene is test0, index 0.
    const std::string file = "scenes/test" + std::to_string(scenes_.size()) + ".json";
    auto j = hp::Content::parseJson(json, file, d);
    hp::SceneDesc scene;
    scene.file = file;
    scene.name = "test" + std::to_string(scenes_.size());
    hp::Content::TemplateLookup lookup = [this](std::string_view n) -> const hp::Template* {
        for (auto& t : templates_)
            if (t->name == n) return t.get();
        return nullptr;
    };
    static const hp::Content empty;
    if (j) {
        // Takes a bare list or an object with an "objects" list; an object without that key fails
        // the list check below.
        const hp::Json* objects = j->is_object() && j->contains("objects") ? &(*j)["objects"] : &*j;
        if (!objects->is_array()) fail(file + ": expected a list of objects");
        for (auto& o : *objects)
            if (auto desc = hp::Content::parseObject(o, registry_, empty, lookup, file, "", d))
                scene.roots.push_back(std::move(*desc));
    }
    if (!d.empty()) fail(d.items()[0].text());
    scenes_.push_back(std::move(scene));
    return static_cast<int>(scenes_.size()) - 1;
}

hp::Engine& TestWorld::start(int scene, std::uint32_t seed) {
    engine_.reset();
    // Content is built once and reused by later starts, so a template added after the first start
    // does not reach it.
    if (!content_) {
        content_ = hp::Content::fromScenes(scenes_, settings_);
        for (auto& t : templates_)
            content_->addTemplate(std::make_unique<hp::Template>(*t));
    }
    hp::EngineOptions options;
    options.saveFile = saveFile_;
    options.seed = seed;
    engine_ = std::make_unique<hp::Engine>(*content_, registry_, options);
    // Check the scene data the way --check does.
    hp::Diagnostics d;
    engine_->checkAll(d);
    if (!d.empty()) fail(d.items()[0].text());
    engine_->openScene(scene);
    return *engine_;
}

// Unlike a plain start, this resets class-wide state, after the old engine is gone. The seed is 1
// again, whatever the earlier run used.
hp::Engine& TestWorld::restart(int scene) {
    engine_.reset();
    registry_.resetClassState();
    return start(scene);
}

hp::GameObject* TestWorld::tryObject(const std::string& path) {
    if (hp::GameObject* o = scene().findPath(path)) return o;
    // No such path: take the first live object with that name, so duplicates resolve by scene
    // order.
    for (auto& o : scene().objects())
        if (!o->isDestroyed() && o->name() == path) return o.get();
    return nullptr;
}

hp::GameObject& TestWorld::object(const std::string& path) {
    hp::GameObject* o = tryObject(path);
    if (!o) fail("no object '" + path + "' in the scene");
    return *o;
}

hp::GameObject* TestWorld::spawn(const std::string& templateName, hp::Vec2 at, float rotation) {
    const hp::Template* t = content_->findTemplate(templateName);
    if (!t) fail("no template " + templateName);
    // Depth comes from the template: at {3, 4} with a root z of 2 spawns at {3, 4, 2}.
    return scene().spawn(*t, {at.x, at.y, t->root.position.z}, rotation);
}

void TestWorld::click(const std::string& button) {
    engine_->input().click(object(button));
}
void TestWorld::press(const std::string& button) {
    engine_->input().press(object(button));
}
void TestWorld::release(const std::string& button) {
    engine_->input().release(object(button), true);
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("honestpath-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

CommandResult runCommand(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, "cannot run: " + command};
    CommandResult result;
    std::array<char, 4096> buffer{};
    // A line longer than the buffer arrives in pieces and is joined again here.
    while (fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    const int raw = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux, exit 3 arrives as 768 and is
    // unpacked to 3.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor must clear it. Each line is copied,
    // as the view may not outlast the call.
    hp::Log::setSink([this](hp::Log::Level, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() {
    hp::Log::setSink({});
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::count(const std::string& fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

} // namespace testing_support
