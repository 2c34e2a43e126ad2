#pragma once

#include "platform/base/Math.h"
#include "platform/content/Diagnostics.h"
#include "platform/objects/Components.h"
#include "platform/objects/Fields.h"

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

// The reference resolution's bounds, each side, in pixels.
constexpr int kMinReferenceSide = 16, kMaxReferenceSide = 8192;

struct Settings {
    int referenceWidth = 1280;
    int referenceHeight = 720;
    float physicsStep = 0.02f;
    Vec2 gravity{0, -9.81f};
    float maxFrameTime = 1.0f / 3.0f;
    std::string storePage; // the maker's page in the phone's app store (https only)
    // A font file, relative to the content folder; empty: the one shipped in it.
    static inline const std::string kDefaultFont = "fonts/DejaVuSans.ttf";
    std::string font = kDefaultFont;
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
//
// A game run parses game.json and lists the files at start; each scene is parsed when it
// is first asked for, each template when first used. That cache sits behind the const
// interface (content is shared const everywhere) and is filled on the game's one thread.
class Content {
  public:
    // Everything: every file parsed at once, every problem reported (the checker, the
    // tests of the shipped content). OnFirstUse: a game run; the registry must outlive
    // the content, and a file found broken later is logged, once, and not used.
    enum class Parse { Everything, OnFirstUse };
    static std::unique_ptr<Content> load(const std::filesystem::path& dir, const Registry& registry,
                                         Diagnostics& diagnostics, Parse parse = Parse::Everything);
    // For tests: content built in code, from scene descriptions.
    static std::unique_ptr<Content> fromScenes(std::vector<SceneDesc> scenes, Settings settings = {},
                                               std::filesystem::path dir = {});

    const std::filesystem::path& dir() const { return dir_; }
    const Settings& settings() const { return settings_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    // Null for an index game.json does not list, or a scene whose file has problems.
    const SceneDesc* scene(int index) const {
        if (index < 0 || index >= sceneCount()) return nullptr;
        const auto i = static_cast<std::size_t>(index);
        if (sceneState_[i] == SceneState::Listed) parseListedScene(i, nullptr);
        return sceneState_[i] == SceneState::Ready ? &scenes_[i] : nullptr;
    }
    // The same, its problems reported to `d` if this parses it: a run's first scene.
    const SceneDesc* scene(int index, Diagnostics& d) const;
    // The file game.json names for the scene, without parsing it.
    const std::string& sceneFile(int index) const;
    const Template* findTemplate(std::string_view name) const;
    // The templates parsed so far: all of them after a load of everything.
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
    enum class SceneState : unsigned char { Listed, Ready, Broken };

    // Every button argument that opens a scene, and the loading screen's default, must name
    // a scene that game.json lists.
    static void checkSceneIndices(const Content& c, const Registry& registry, Diagnostics& d);
    // Parses the scene file into its description; problems go to `d`, or, when null, to
    // the log as one line, and the scene is then not used.
    void parseListedScene(std::size_t index, Diagnostics* d) const;
    void parseSceneFile(SceneDesc& scene, Diagnostics& d) const;
    const Template* loadTemplate(std::string_view name, Diagnostics& d) const;

    std::filesystem::path dir_;
    Settings settings_;
    const Registry* registry_ = nullptr; // while loading, and while files wait to be parsed
    bool lazy_ = false;
    mutable std::vector<SceneDesc> scenes_;
    mutable std::vector<SceneState> sceneState_;
    mutable std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::map<std::string, std::filesystem::path, std::less<>> templateFiles_;
    // Templates that failed to load, with their problems, so a later user reports them too.
    mutable std::map<std::string, std::vector<Diagnostic>, std::less<>> brokenTemplates_;
    mutable std::vector<std::string> templatesLoading_; // the chain, outermost first
    std::set<std::string, std::less<>> sounds_, art_;
    bool checkFiles_ = false;
};

} // namespace hp
