// A window module as an older build of the game would have left it: the right entry
// points under another build's key. The game must refuse it before calling anything.
#include <cstdlib>

extern "C" const char* honestpath_window_abi() {
    return "0000000000000000";
}

extern "C" const void* honestpath_window_front_end() {
    std::abort(); // never reached: the key is checked first
}
