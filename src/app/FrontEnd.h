#pragma once

#include "app/CommandLine.h"

#include "platform/Script.h"

#include <iostream>
#include <optional>

namespace hp {
class Content;
class Registry;
} // namespace hp

namespace app {

// Reads --script when given; false (its problems printed) when it cannot be used.
inline bool loadScript(const Options& options, std::optional<hp::Script>& script) {
    if (options.script.empty()) return true;
    hp::Diagnostics d;
    script = hp::Script::load(options.script, d);
    if (!script) d.print(std::cerr);
    return script.has_value();
}

// The windowed (or offscreen --screenshot) front end, in src/platform/sdl/.
int runWindow(const Options& options, const hp::Content& content, const hp::Registry& registry);

// The front end's part of --check: labels whose text does not fit their rects, laid out
// with the game's font as they are drawn. Prints one warning line each; returns how many.
int warnTextFit(const hp::Content& content, const hp::Registry& registry, std::ostream& out);

// The headless front end: no window, fixed 1/60 s frames.
int runHeadless(const Options& options, const hp::Content& content, const hp::Registry& registry);

} // namespace app
