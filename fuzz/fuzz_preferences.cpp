// The player's settings file: any bytes load as settings or are refused, never a crash.
#include "platform/sdl/PreferencesFile.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hp::Preferences prefs;
    (void)hp::sdl::PreferencesFile::parse(std::string(reinterpret_cast<const char*>(data), size),
                                          prefs);
    return 0;
}
