// Replay scripts: any bytes parse or give diagnostics; never a crash.
#include "platform/engine/Script.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hp::Diagnostics d;
    (void)hp::Script::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", d);
    return 0;
}
