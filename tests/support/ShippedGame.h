#pragma once

// The shipped content, loaded as the game loads it, with a headless engine over it.

#include "game/Registration.h"
#include "platform/content/Content.h"
#include "platform/content/Diagnostics.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Scene.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace shipped {

inline std::string contentDir() {
    const char* dir = std::getenv("HP_CONTENT_DIR");
    return dir ? dir : "content";
}

class Game {
  public:
    explicit Game(const std::filesystem::path& dir = contentDir()) {
        game::registerAll(registry_);
        registry_.resetClassState();
        content_ = hp::Content::load(dir, registry_, diagnostics_);
    }
    ~Game() {
        engine_.reset();
        registry_.resetClassState();
    }

    const hp::Diagnostics& diagnostics() const { return diagnostics_; }
    const hp::Content& content() const { return *content_; }
    const hp::Registry& registry() const { return registry_; }

    // A run of the game; the save file, when given, outlives it (quit and start again).
    hp::Engine& start(int scene, std::uint32_t seed = 1, std::filesystem::path save = {}) {
        engine_.reset();
        registry_.resetClassState();
        hp::EngineOptions options;
        options.seed = seed;
        options.saveFile = std::move(save);
        engine_ = std::make_unique<hp::Engine>(*content_, registry_, options);
        engine_->openScene(scene);
        return *engine_;
    }
    void quit() {
        if (engine_) engine_->shutdown();
        engine_.reset();
    }
    hp::Engine& engine() { return *engine_; }
    hp::GameObject* find(const std::string& path) { return engine_->scene()->findPath(path); }

  private:
    hp::Registry registry_;
    hp::Diagnostics diagnostics_;
    std::unique_ptr<hp::Content> content_;
    std::unique_ptr<hp::Engine> engine_;
};

// On screen now: the object exists and it and its parents are active.
inline bool shown(Game& game, const std::string& path) {
    hp::GameObject* o = game.find(path);
    return o && o->activeInHierarchy();
}

} // namespace shipped
