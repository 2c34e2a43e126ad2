#pragma once

#include "app/CommandLine.h"

namespace hp {
class Content;
class Registry;
} // namespace hp

namespace app {

// The windowed (or offscreen --screenshot) front end, in src/platform/sdl/.
int runWindow(const Options& options, const hp::Content& content, const hp::Registry& registry);

// The headless front end: no window, fixed 1/60 s frames.
int runHeadless(const Options& options, const hp::Content& content, const hp::Registry& registry);

} // namespace app
