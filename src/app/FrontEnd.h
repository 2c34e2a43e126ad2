#pragma once

#include "app/CommandLine.h"

#include "platform/engine/RunOptions.h"

#include <filesystem>

namespace hp {
class Content;
class Registry;
} // namespace hp

namespace app {

// The running game's own binary, and whether it sits in its build folder (and so plays
// the checkout's files). An empty path when /proc/self/exe cannot be read.
struct Binary {
    std::filesystem::path path;
    bool inBuildFolder = false;
};
Binary thisBinary();

// The headless front end: no window, fixed 1/60 s frames.
int runHeadless(const Options& options, const hp::Content& content, const hp::Registry& registry,
                const hp::FrameHook& beforeFrame = {});

} // namespace app
