#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace hp {

class Engine;
class Script;

// What one run of the game is asked for, whichever front end plays it. The command line
// fills it; a front end reads nothing else of it.
struct RunOptions {
    int scene = 0;
    std::optional<bool> fullscreen; // unset: the saved setting
    std::string saveDir;            // empty: the per-user folder (headless: memory only)
    std::uint32_t seed = 1;
    int frames = -1; // -1: until quit
    std::string screenshot;
    int width = 0, height = 0; // --size of the --screenshot; 0: the reference size
    std::string script;
    bool stats = false;     // print what the run cost at its end
    std::string lang;       // a language's code for this run; empty: the saved or the system's
    std::string catalogues; // compiled catalogues beside the content's own (a build's)
    // The game's own process only (main): once saves and settings are written, the run ends
    // the process at once, leaving the device, the window and the heap to the process's end.
    bool endsProcess = false;
    // Set by the command line when endsProcess: prints what follows the last frame and ends
    // the process with the status. Unset, the front end returns as usual and tears down.
    std::function<void(int status)> endProcess;
};

// Called before each frame (the bot's turn); false ends a headless run. May be empty.
using FrameHook = std::function<bool(Engine&)>;

// Reads the run's script when it names one; false (its problems printed) when it cannot be
// used.
bool loadScript(const RunOptions& options, std::optional<Script>& script);

// The save file in `dir`, or empty (progress kept in memory, said once) when that folder is
// a file or cannot be made.
std::filesystem::path saveFileIn(const std::filesystem::path& dir);

} // namespace hp
