// The command line: any words give options or a clear error with status 2; never a crash.
#include "app/CommandLine.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        std::cout.setstate(std::ios::failbit);
        std::cerr.setstate(std::ios::failbit);
        return true;
    }();
    (void)quiet;
    // Words split at NUL and newline, as a shell would hand them over.
    std::vector<std::string> words{"honestpath"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    app::Options options;
    const auto status = app::parse(static_cast<int>(words.size()), argv.data(), options);
    if (status && *status != 0 && *status != 2) __builtin_trap();
    return 0;
}
