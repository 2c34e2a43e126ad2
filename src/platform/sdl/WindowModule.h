#pragma once

// What the game and its window module (honestpath-window.so, this front end) share: the
// module's two C entry points. The game maps SDL only when it loads the module, for a
// window, a screenshot or the content check's text fit.

#include "platform/sdl/FrontEnd.h"

namespace hp::sdl {

struct WindowFrontEnd {
    int (*runWindow)(const RunOptions&, const Content&, const Registry&, const FrameHook&);
    int (*warnTextFit)(const Content&, const Registry&, std::ostream&, const std::string&);
};

} // namespace hp::sdl

extern "C" {
// The key of the build the module belongs to; the game refuses any other before use.
const char* honestpath_window_abi();
const hp::sdl::WindowFrontEnd* honestpath_window_front_end();
}
