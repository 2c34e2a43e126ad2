/*
 * Turns two run options into what a front end works with, a parsed replay and a save path; a bad
 * script fails the call, while an unusable save folder only yields an empty path.
 */
#include "platform/engine/RunOptions.h"

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/engine/Script.h"

#include <iostream>

namespace hp {

bool loadScript(const RunOptions& options, std::optional<Script>& script) {
    // Success here leaves the optional as it was, so true alone does not mean there is a script.
    if (options.script.empty()) return true;
    Diagnostics d;
    script = Script::load(options.script, d);
    if (!script) d.print(std::cerr);
    return script.has_value();
}

std::filesystem::path saveFileIn(const std::filesystem::path& dir) {
    if (auto why = prepareFolder(dir)) {
        Log::warning("save folder " + dir.string() + " cannot be used (" + *why +
                     "); progress is kept in memory this run");
        return {};
    }
    return dir / "save.json";
}

} // namespace hp
