// The entry points of the window module: the front end's functions, bound inside the module.
#include "platform/sdl/WindowModule.h"

#include "platform/sdl/WindowAbi.h"

extern "C" __attribute__((visibility("default"))) const char* honestpath_window_abi() {
    return HP_WINDOW_ABI;
}

extern "C" __attribute__((visibility("default"))) const hp::sdl::WindowFrontEnd*
honestpath_window_front_end() {
    static const hp::sdl::WindowFrontEnd frontEnd{&hp::sdl::runWindow, &hp::sdl::warnTextFit};
    return &frontEnd;
}
