#pragma once

#include "app/CommandLine.h"

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Script.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

namespace hp {
class Content;
class Engine;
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

// The running game's own binary, and whether it sits in its build folder (and so plays
// the checkout's files). An empty path when /proc/self/exe cannot be read.
struct Binary {
    std::filesystem::path path;
    bool inBuildFolder = false;
};
Binary thisBinary();

// Called before each frame (the bot's turn); false ends a headless run. May be empty.
using FrameHook = std::function<bool(hp::Engine&)>;

// The save file in --save-dir, or empty (progress kept in memory, said once) when that
// folder is a file or cannot be made.
inline std::filesystem::path saveFileIn(const std::filesystem::path& dir) {
    if (auto why = hp::prepareFolder(dir)) {
        hp::Log::warning("save folder " + dir.string() + " cannot be used (" + *why +
                         "); progress is kept in memory this run");
        return {};
    }
    return dir / "save.json";
}

// The windowed (or offscreen --screenshot) front end, in src/platform/sdl/.
int runWindow(const Options& options, const hp::Content& content, const hp::Registry& registry,
              const FrameHook& beforeFrame = {});

// The front end's part of --check: labels whose text does not fit their rects, laid out
// as they are drawn in every language (catalogues in <content>/locale or `catalogues`), and
// translations with letters no font has. One warning line each; returns how many, or
// kUnusableFont (after one line saying why) when the game would refuse the font named.
constexpr int kUnusableFont = -1;
int warnTextFit(const hp::Content& content, const hp::Registry& registry, std::ostream& out,
                const std::string& catalogues = {});

// The headless front end: no window, fixed 1/60 s frames.
int runHeadless(const Options& options, const hp::Content& content, const hp::Registry& registry,
                const FrameHook& beforeFrame = {});

} // namespace app
