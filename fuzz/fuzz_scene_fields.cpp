// Hostile values inside otherwise valid scenes: a shipped scene with one value (a
// behaviour's field, a size, a font size, a button's argument...) replaced by one built from
// the bytes. The loader refuses it with diagnostics, or the scene builds and plays a
// second, and nothing crashes or hangs.
#include "game/Registration.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using hp::Json;

// A cursor over the input: each draw uses up bytes from the front, so the order of the calls
// decides what every byte means.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::uint32_t next(std::uint32_t bound) {
        // Up to three bytes are read, highest first, so the value before the remainder is at most
        // 0xffffff. Bytes 01 02 with a bound of 10 give 258, then 8. Once the input is used up
        // every draw is 0, and a bound of 0 gives 0 instead of a division by zero.
        std::uint32_t v = 0;
        for (int i = 0; i < 3 && size > 0; ++i, ++data, --size)
            v = (v << 8) | *data;
        return bound ? v % bound : 0;
    }
    std::string rest() {
        std::string s(reinterpret_cast<const char*>(data), size);
        size = 0;
        return s;
    }
};

// Loaded once and shared by all inputs. The content supplies templates and settings, while the
// scenes are kept as plain JSON to be altered. A scene file that cannot be read or parsed is left
// out, so an index into this list need not match the content's own.
struct Shipped {
    hp::Registry registry;
    std::unique_ptr<hp::Content> content;
    std::vector<std::pair<std::string, Json>> scenes;
    Shipped() {
        game::registerAll(registry);
        hp::Log::setSink([](hp::Log::Level, std::string_view) {});
        const char* dir = std::getenv("HP_CONTENT_DIR");
        const std::filesystem::path root = dir ? dir : HP_CONTENT_DIR_DEFAULT;
        hp::Diagnostics d;
        content = hp::Content::load(root, registry, d);
        for (int i = 0; i < content->sceneCount(); ++i) {
            const std::string file = content->scene(i)->file;
            hp::Diagnostics sd;
            if (auto text = hp::readFile(root / file))
                if (auto j = hp::Content::parseJson(*text, file, sd)) scenes.emplace_back(file, *j);
        }
    }
};

// Every value in the tree that a designer sets (not the names that give it its shape).
void slots(Json& j, std::vector<Json*>& out) {
    // A container is listed as well as what lies under its keys, so a whole subtree can be
    // replaced at once. Array elements are searched but not listed themselves: {"size": [3, 4]}
    // gives one slot, the array. The pointers lead into the tree and hold only while it keeps its
    // shape.
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            if (key == "type" || key == "template" || key == "name" || key == "call") continue;
            out.push_back(&value);
            slots(value, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j)
            slots(v, out);
    }
}

Json hostile(Bytes& in, const std::vector<Json*>& others) {
    static const double numbers[] = {0,     -1,    -5,  1e9,          -1e9,         1e30,
                                     -1e30, 1e300, 0.5, 2147483648.0, 4294967296.0, 1e-30};
    // The first draw picks the kind of value and later draws fill it in; with no bytes left the
    // result is the number 0.
    switch (in.next(9)) {
    case 0:
        return numbers[in.next(std::size(numbers))];
    case 1:
        // Whole numbers from -8388608 to 8388606.
        return static_cast<std::int64_t>(in.next(0xffffff)) - 0x800000;
    case 2:
        return std::string(in.next(20000), static_cast<char>('a' + in.next(26)));
    case 3: {
        Json deep = Json::array();
        // Each turn wraps the array once more: 2 gives [[[]]], and the most is 199 wraps.
        for (std::uint32_t i = in.next(200); i > 0; --i)
            deep = Json::array({deep});
        return deep;
    }
    case 4:
        return Json::array(
            {numbers[in.next(std::size(numbers))], numbers[in.next(std::size(numbers))],
             numbers[in.next(std::size(numbers))], numbers[in.next(std::size(numbers))]});
    case 5:
        return in.next(2) == 0;
    case 6:
        return nullptr;
    case 7:
        // Returned as a copy, so the value may come from the very slot being replaced, or from one
        // around or inside it.
        return others.empty() ? Json()
                              : *others[in.next(static_cast<std::uint32_t>(others.size()))];
    default: {
        // Parsing without exceptions: malformed text comes back as a discarded value, which is
        // turned into null.
        Json j = Json::parse(in.rest(), nullptr, false);
        return j.is_discarded() ? Json() : j;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Shipped shipped;
    if (shipped.scenes.empty()) return 0;
    Bytes in{data, size};
    // The pair is copied, so the change below leaves the shipped scene intact for the next input.
    auto [file, scene] = shipped.scenes[in.next(static_cast<std::uint32_t>(shipped.scenes.size()))];
    std::vector<Json*> places;
    slots(scene, places);
    if (places.empty()) return 0;
    // Replacing this value can destroy slots nested in it, so the list must not be followed after
    // the assignment.
    Json* place = places[in.next(static_cast<std::uint32_t>(places.size()))];
    *place = hostile(in, places);

    // Through the loader as the game reads a file: text first, so its caps apply.
    hp::Diagnostics d;
    auto j = hp::Content::parseJson(scene.dump(), file, d);
    if (!j) return 0;
    // A scene is either an object holding its list under "objects" or the bare list itself.
    const Json* objects = j->is_object() && j->contains("objects") ? &(*j)["objects"] : &*j;
    if (!objects->is_array()) return 0;
    hp::Content::TemplateLookup lookup = [](std::string_view name) {
        return shipped.content->findTemplate(name);
    };
    std::vector<hp::SceneDesc> scenes(1);
    scenes[0].file = file;
    for (auto& o : *objects)
        if (auto desc = hp::Content::parseObject(o, shipped.registry, *shipped.content, lookup,
                                                 file, "", d))
            scenes[0].roots.push_back(std::move(*desc));
    // One refused object ends the run here, so only a scene that parsed whole is built.
    if (!d.empty()) return 0;
    auto content = hp::Content::fromScenes(std::move(scenes), shipped.content->settings());
    // The new content gets its own copies of the templates, leaving the shared ones in place for
    // later inputs.
    for (auto& [name, t] : shipped.content->templates())
        content->addTemplate(std::make_unique<hp::Template>(*t));
    // The registry outlives each input, so what an earlier run left in its classes is cleared
    // before the next engine starts.
    shipped.registry.resetClassState();
    hp::Engine engine(*content, shipped.registry);
    engine.checkAll(d);
    if (!d.empty()) return 0;
    engine.openScene(0);
    engine.runFrames(60);
    return 0;
}
