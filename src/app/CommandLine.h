#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace app {

struct Options {
    int scene = 0;
    std::optional<bool> fullscreen; // unset: the saved setting
    std::string saveDir;            // empty: the per-user folder (headless: memory only)
    std::string contentDir;         // empty: found beside the binary or installed
    std::uint32_t seed = 1;
    bool check = false;
    bool headless = false;
    int frames = -1; // -1: until quit
    std::string screenshot;
    int width = 0, height = 0; // --size of the --screenshot; 0: the reference size
    std::string script;
    bool bot = false;      // the bot plays, as a player would
    bool stats = false;    // print what the run cost at its end
    std::string scenePath; // --scene given as a scene file, resolved against game.json
    std::string sceneText; // --scene as given, for its error
    std::string lang;      // a language's code for this run; empty: the saved or the system's
    std::string catalogues; // compiled catalogues beside the content's own (a build's)
    // The game's own process only (main): once saves and settings are written, the run ends
    // the process at once, leaving the device, the window and the heap to the process's end.
    bool endsProcess = false;
    // Set by run() when endsProcess: prints what follows the last frame and ends the process
    // with the status. Unset, the front end returns as usual and tears everything down.
    std::function<void(int status)> endProcess;
};

// Parses the command line; on --help, --version or an error, returns the exit status.
std::optional<int> parse(int argc, char** argv, Options& options);

// Runs the game as the options say; returns the process exit status.
int run(const Options& options);

// The content folder: the option; else, run from the build folder, the source tree's;
// else the installed one. None there: nullopt, with the places looked at.
std::optional<std::string> findContent(const Options& options, std::string& lookedAt);

} // namespace app
