// The entry points of the window module: the front end's functions, bound inside the module.
#include "app/WindowModule.h"

#include "app/WindowAbi.h"

extern "C" __attribute__((visibility("default"))) const char* honestpath_window_abi() {
    return HP_WINDOW_ABI;
}

extern "C" __attribute__((visibility("default"))) const app::WindowFrontEnd*
honestpath_window_front_end() {
    static const app::WindowFrontEnd frontEnd{&app::runWindow, &app::warnTextFit};
    return &frontEnd;
}
