#pragma once

#include "platform/Components.h"
#include "platform/Diagnostics.h"
#include "platform/Fields.h"
#include "platform/Math.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hp {

class Registry;
struct ClassInfo;

struct Settings {
    int referenceWidth = 1280;
    int referenceHeight = 720;
    float physicsStep = 0.02f;
    Vec2 gravity{0, -9.81f};
    float maxFrameTime = 1.0f / 3.0f;
    std::string storePage;   // the maker's page in the phone's app store (https only)
    std::string font;        // a font file; empty: the system's DejaVu Sans
    std::string pauseButton; // the button pressed when the app loses focus in a level
    Json extra;              // front-end settings the core does not read
};

struct CallDesc {
    std::string target;
    std::string behaviour; // empty: every behaviour of the target that has the method
    std::string method;
    Json arg; // null when absent
};

struct UiDesc {
    UiElement element;
    std::vector<CallDesc> onClick, onPress, onRelease;
};

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    bool fixedRotation = true;
};

struct ColliderDesc {
    Vec2 size{1, 1};
    Vec2 offset;
    bool trigger = false;
    bool enabled = true;
};

struct BehaviourDesc {
    std::string type;
    const ClassInfo* info = nullptr;
    bool enabled = true;
    Json fields = Json::object();
};

// A scene object as the data gives it, parsed and checked for shape; references are
// resolved when it is built into a scene.
struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position;
    float rotation = 0;
    std::optional<Sprite> sprite;
    std::optional<std::vector<AnimatorState>> animator;
    std::optional<BodyDesc> body;
    std::vector<ColliderDesc> colliders;
    std::optional<float> audio; // volume
    std::optional<Camera> camera;
    std::optional<UiDesc> ui;
    std::optional<ParticleBurst> particles;
    std::vector<BehaviourDesc> behaviours;
    std::vector<ObjectDesc> children;
};

struct Template {
    std::string name;
    std::string file;
    ObjectDesc root;
};

struct SceneDesc {
    int index = 0;
    std::string name;
    std::string file;
    std::string music;
    std::vector<ObjectDesc> roots;
};

// The game's data: content/game.json, the scenes it lists, the templates, the names of
// the art and sound files.
class Content {
  public:
    static std::unique_ptr<Content> load(const std::filesystem::path& dir, const Registry& registry,
                                         Diagnostics& diagnostics);
    // For tests: content built in code, from scene descriptions.
    static std::unique_ptr<Content> fromScenes(std::vector<SceneDesc> scenes,
                                               Settings settings = {});

    const std::filesystem::path& dir() const { return dir_; }
    const Settings& settings() const { return settings_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    const SceneDesc* scene(int index) const;
    const Template* findTemplate(std::string_view name) const;
    const std::map<std::string, std::unique_ptr<Template>, std::less<>>& templates() const {
        return templates_;
    }
    void addTemplate(std::unique_ptr<Template> t);
    bool hasSound(std::string_view name) const;
    bool hasArt(std::string_view name) const;

    // Parses one scene or template file's text; exposed for the fuzz targets.
    static std::optional<Json> parseJson(const std::string& text, const std::string& file,
                                         Diagnostics& d);
    // A template file of this name is in content/templates (it may still fail to load).
    bool hasTemplateFile(std::string_view name) const { return templateFiles_.count(name) > 0; }
    using TemplateLookup = std::function<const Template*(std::string_view)>;
    static std::optional<ObjectDesc> parseObject(const Json& j, const Registry& registry,
                                                 const Content& content,
                                                 const TemplateLookup& templates,
                                                 const std::string& file, const std::string& where,
                                                 Diagnostics& d);

  private:
    // Every button argument that opens a scene, and the loading screen's default, must name
    // a scene that game.json lists.
    static void checkSceneIndices(const Content& c, const Registry& registry, Diagnostics& d);

    std::filesystem::path dir_;
    Settings settings_;
    std::vector<SceneDesc> scenes_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::set<std::string, std::less<>> sounds_, art_, templateFiles_;
    bool checkFiles_ = false;
};

} // namespace hp
