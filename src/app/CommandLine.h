#pragma once

#include "platform/engine/RunOptions.h"

#include <optional>
#include <string>

namespace app {

// The run's options, and what only the command line itself reads.
struct Options : hp::RunOptions {
    std::string contentDir; // empty: found beside the binary or installed
    bool check = false;
    bool headless = false;
    bool bot = false;      // the bot plays, as a player would
    std::string scenePath; // --scene given as a scene file, resolved against game.json
    std::string sceneText; // --scene as given, for its error
};

// Parses the command line; on --help, --version or an error, returns the exit status.
std::optional<int> parse(int argc, char** argv, Options& options);

// Runs the game as the options say; returns the process exit status.
int run(const Options& options);

// The content folder: the option; else, run from the build folder, the source tree's;
// else the installed one. None there: nullopt, with the places looked at.
std::optional<std::string> findContent(const Options& options, std::string& lookedAt);

} // namespace app
