#pragma once

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Scene.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

// A headless engine over scenes and templates written as JSON in the test. Every game
// behaviour is registered and every class-wide field is back at application start.
//
//   TestWorld w;
//   w.addTemplate("Coin", R"({"name": "Coin", "tag": "Coin", "collider": {"trigger": true}})");
//   w.addScene(R"([{"name": "Player", "tag": "Player", "body": {}, "collider": {}}])");
//   w.start();
//   w.frames(10);
class TestWorld {
  public:
    TestWorld();
    explicit TestWorld(void (*registerExtra)(hp::Registry&));
    ~TestWorld();

    void addTemplate(const std::string& name, const std::string& json);
    // Scenes get indices in the order added.
    int addScene(const std::string& json);
    hp::Settings& settings() { return settings_; }
    // Keep saved integers in this file (default: memory only).
    void useSaveFile(std::filesystem::path file) { saveFile_ = std::move(file); }

    hp::Engine& start(int scene = 0, std::uint32_t seed = 1);
    // A new engine over the same content and save file, as after quitting and starting
    // again; class-wide state goes back to application start.
    hp::Engine& restart(int scene = 0);

    hp::Engine& engine() { return *engine_; }
    hp::Scene& scene() { return *engine_->scene(); }
    hp::Registry& registry() { return registry_; }
    const hp::Content& content() { return *content_; }

    // By path or name, among all objects (inactive ones too); fails the test when absent.
    hp::GameObject& object(const std::string& path);
    hp::GameObject* tryObject(const std::string& path);
    template <class B> B& behaviour(const std::string& path) {
        B* b = object(path).getBehaviour<B>();
        if (!b) fail("object '" + path + "' has no such behaviour");
        return *b;
    }
    hp::GameObject* spawn(const std::string& templateName, hp::Vec2 at, float rotation = 0);

    void frames(int n, float dt = 1.0f / 60.0f) { engine_->runFrames(n, dt); }
    void seconds(double s, float dt = 1.0f / 60.0f) { engine_->runSeconds(s, dt); }
    void click(const std::string& button);
    void press(const std::string& button);
    void release(const std::string& button);

  private:
    [[noreturn]] static void fail(const std::string& message);

    hp::Registry registry_;
    hp::Settings settings_;
    std::vector<hp::SceneDesc> scenes_;
    std::vector<std::unique_ptr<hp::Template>> templates_;
    std::unique_ptr<hp::Content> content_;
    std::unique_ptr<hp::Engine> engine_;
    std::filesystem::path saveFile_;
};

// A fresh temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// What a command line printed on both streams, and how it ended (-1: no normal exit).
struct CommandResult {
    int status = -1;
    std::string output;
};
// Runs a command line that the test itself builds (never outside input) through the shell.
CommandResult runCommand(const std::string& command);

// Collects log lines for the lifetime of the object.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    int count(const std::string& fragment) const;

  private:
    std::vector<std::string> lines_;
};

} // namespace testing_support
