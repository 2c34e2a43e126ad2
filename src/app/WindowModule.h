#pragma once

// What the game and its window module (honestpath-window.so, the SDL front end) share:
// the module's two C entry points. The game maps SDL only when it loads the module, for a
// window, a --screenshot or --check's text fit.

#include "app/FrontEnd.h"

namespace app {

struct WindowFrontEnd {
    int (*runWindow)(const Options&, const hp::Content&, const hp::Registry&, const FrameHook&);
    int (*warnTextFit)(const hp::Content&, const hp::Registry&, std::ostream&, const std::string&);
};

// The game's side, in WindowLoader.cpp: the module's functions, the module loaded on first
// use from beside the game (in its build folder) or from the installed lib folder. A module
// that cannot be loaded is one error line and status 2 for a window, one warning for --check.
int openWindow(const Options& options, const hp::Content& content, const hp::Registry& registry,
               const FrameHook& beforeFrame = {});
int checkTextFit(const hp::Content& content, const hp::Registry& registry, std::ostream& out,
                 const std::string& catalogues);

} // namespace app

extern "C" {
// The key of the build the module belongs to; the game refuses any other before use.
const char* honestpath_window_abi();
const app::WindowFrontEnd* honestpath_window_front_end();
}
