// Compiled catalogues: any bytes load or give diagnostics, and every lookup answers; never a
// crash.
#include "platform/content/Diagnostics.h"
#include "platform/content/Translations.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hp::Diagnostics d;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto t = hp::Translations::parse(text, "fuzz.json", d)) {
        for (const auto& [key, words] : t->entries())
            (void)t->translate(key, words);
        (void)t->translate(text);
    }
    return 0;
}
