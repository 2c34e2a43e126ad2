#pragma once

// The game's side of the window module: its functions, the module loaded on first use from
// beside the game (in its build folder) or from the installed lib folder. A module that
// cannot be loaded is one error line and status 2 for a window, one warning for --check.

#include "app/CommandLine.h"
#include "platform/sdl/WindowModule.h"

namespace app {

int openWindow(const Options& options, const hp::Content& content, const hp::Registry& registry,
               const hp::FrameHook& beforeFrame = {});
int checkTextFit(const hp::Content& content, const hp::Registry& registry, std::ostream& out,
                 const std::string& catalogues);

} // namespace app
