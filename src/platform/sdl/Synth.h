#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hp::sdl {

// A synthesised sound: a list of segments played one after another, each a wave gliding
// from one frequency to another, with a short fade in and out (see README.md).
struct SynthSound {
    std::vector<float> samples; // mono, -1..1
    int rate = 44100;
    bool loop = false;

    // A 16-bit mono WAV file in memory, for SDL_mixer to load and convert.
    std::vector<std::uint8_t> wav() const;
};

// Parses and renders a description; on bad input returns nothing and says what and where
// in `error`. Once `stop` (may be null) is set, gives up between segments and returns nothing.
std::optional<SynthSound> synthesise(const std::string& text, std::string& error, int rate = 44100,
                                     const std::atomic<bool>* stop = nullptr);

class DiskCache;
// The same sound, read back from `disk` when an earlier run made it from the same text.
std::optional<SynthSound> synthesise(const std::string& text, std::string& error, DiskCache& disk,
                                     int rate = 44100);

} // namespace hp::sdl
