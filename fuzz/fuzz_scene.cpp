// Scene and template files: any bytes give a parsed object or diagnostics, never a crash.
#include "game/Registration.h"
#include "platform/base/Log.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Scene.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and kept for the life of the process, so registering the game's
    // types is paid for once. The sink set here drops log lines for every later input.
    static hp::Registry* registry = [] {
        auto* r = new hp::Registry;
        game::registerAll(*r);
        hp::Log::setSink([](hp::Log::Level, std::string_view) {});
        return r;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    hp::Diagnostics d;
    auto json = hp::Content::parseJson(text, "fuzz.json", d);
    if (!json) return 0;
    hp::Content::TemplateLookup none = [](std::string_view) -> const hp::Template* {
        return nullptr;
    };
    std::vector<hp::SceneDesc> scenes(1);
    scenes[0].file = "fuzz.json";
    static const hp::Content empty;
    // A lone value is wrapped so that one loop serves both shapes: {"name": "a"} is read as
    // [{"name": "a"}], while an empty array gives a scene without roots.
    const hp::Json list = json->is_array() ? *json : hp::Json::array({*json});
    for (auto& o : list)
        if (auto desc = hp::Content::parseObject(o, *registry, empty, none, "fuzz.json", "", d))
            scenes[0].roots.push_back(std::move(*desc));
    // Build what parsed, resolving its references, without running game hooks.
    auto content = hp::Content::fromScenes(std::move(scenes));
    // Reached even when some objects were refused: those are left out of the roots, and the rest
    // are still checked.
    hp::Engine engine(*content, *registry);
    engine.checkAll(d);
    return 0;
}
