// Synthesised-sound descriptions: any bytes give samples or an error, never a crash.
#include "platform/sdl/Synth.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    // A low rate keeps long descriptions quick; the parsing is the same.
    (void)hp::sdl::synthesise(std::string(reinterpret_cast<const char*>(data), size), error, 8000);
    return 0;
}
