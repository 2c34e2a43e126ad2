/*
 * Keeps the list of load-time problems, each recorded once, and turns them into text. It also
 * checks the scene numbers that parsed objects open: checkSceneIndices hands every root to
 * checkObjectSceneIndices, which goes down through the children and reports into the same kind of
 * list. That walk reads the scenes' roots, so they must be parsed before it runs.
 */
#include "platform/content/Diagnostics.h"

#include "platform/base/JsonNumbers.h"
#include "platform/content/Content.h"
#include "platform/objects/Registry.h"

#include <algorithm>

namespace hp {

// Gives "file: where: message". An empty where is left out with its separator, and so is an empty
// file when there is a where.
std::string Diagnostic::text() const {
    std::string s = file;
    if (!where.empty()) s += (s.empty() ? "" : ": ") + where;
    return s + ": " + message;
}

// All three parts must match for a problem to be dropped; the others keep the order in which they
// were first met.
void Diagnostics::error(std::string file, std::string where, std::string message) {
    for (const Diagnostic& d : items_)
        if (d.message == message && d.where == where && d.file == file) return;
    items_.push_back({std::move(file), std::move(where), std::move(message)});
}

void Diagnostics::print(std::ostream& out) const {
    for (auto& d : items_)
        out << d.text() << "\n";
}

// Searches the joined text, so a fragment may run across file, where and message.
bool Diagnostics::contains(const std::string& fragment) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](auto& d) { return d.text().find(fragment) != std::string::npos; });
}

namespace {

// The loading screen opens this scene when no level has been chosen in the run.
constexpr int kLoadingDefaultScene = 6;

void checkObjectSceneIndices(const ObjectDesc& o, const std::string& where, const SceneDesc& scene,
                             int sceneCount, const Registry& registry, Diagnostics& d) {
    // A child Title under a root Card is shown as "Card/Title".
    const std::string path = where.empty() ? o.name : where + "/" + o.name;
    for (const BehaviourDesc& b : o.behaviours)
        if (b.type == "Loading" && sceneCount <= kLoadingDefaultScene)
            d.error(scene.file, path + ": Loading",
                    "opens scene " + std::to_string(kLoadingDefaultScene) +
                        " when no level is chosen, but game.json lists " +
                        std::to_string(sceneCount) + " scenes");
    if (o.ui) {
        const std::pair<const char*, const std::vector<CallDesc>*> lists[] = {
            {"onClick", &o.ui->onClick},
            {"onPress", &o.ui->onPress},
            {"onRelease", &o.ui->onRelease}};
        for (auto& [key, calls] : lists)
            for (std::size_t i = 0; i < calls->size(); ++i) {
                const CallDesc& call = (*calls)[i];
                const ClassInfo* info =
                    call.behaviour.empty() ? nullptr : registry.find(call.behaviour);
                const MethodInfo* m = info ? info->method(call.method) : nullptr;
                // Passes over calls that name no behaviour, an unknown one or a method that opens
                // no scene. The isInt test has to come before get<int>, which throws on other
                // kinds.
                if (!m || !m->takesScene || !isInt(call.arg)) continue;
                const int index = call.arg.get<int>();
                // With 3 scenes listed, 0 to 2 pass and 3 is reported.
                if (index < 0 || index >= sceneCount)
                    d.error(scene.file, path + ": ui." + key + "[" + std::to_string(i) + "]: arg",
                            call.behaviour + "." + call.method + " opens scene " +
                                std::to_string(index) + ", but game.json lists scenes 0 to " +
                                std::to_string(sceneCount - 1));
            }
    }
    for (const ObjectDesc& child : o.children)
        checkObjectSceneIndices(child, path, scene, sceneCount, registry, d);
}

} // namespace

// Reads scenes_ directly, so no scene gets parsed by being checked. Refused entries count too, as
// they keep their place in the list.
void Content::checkSceneIndices(const Content& c, const Registry& registry, Diagnostics& d) {
    const int count = static_cast<int>(c.scenes_.size());
    for (const SceneDesc& scene : c.scenes_)
        for (const ObjectDesc& root : scene.roots)
            checkObjectSceneIndices(root, "", scene, count, registry, d);
}

} // namespace hp
