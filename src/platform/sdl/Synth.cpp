/*
 * Makes mono float samples from a JSON description of tone segments, packs samples as a WAV file
 * and keeps finished sounds on disk. The description is checked to its end before the first sample
 * is made, so a mistake yields a message and no sound. Segments are then rendered one after
 * another into one buffer; the noise generator runs on across them, while a tone's phase starts
 * afresh in each. The overload with a disk cache tries a kept sound first and calls the plain one
 * when there is none that fits.
 */
#include "platform/sdl/Synth.h"

#include "platform/base/JsonDepth.h"
#include "platform/sdl/DiskCache.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>

namespace hp::sdl {

namespace {

using Json = nlohmann::json;

enum class Wave { Sine, Square, Triangle, Saw, Noise, Rest };

// Pitches are in hertz, times in seconds. The fades are overwritten with the whole sound's before
// a segment's own keys are read.
struct Segment {
    Wave wave = Wave::Sine;
    double from = 440, to = 440, seconds = 0, volume = 0.5;
    double attack = 0, release = 0;
};

// Bump whenever a description makes other samples than before: sounds kept on disk by an
// older game are then made again.
constexpr std::int64_t kSynthVersion = 1;

// A kept sound: its rate and loop flag, then its samples.
struct KeptSound {
    // Stored as it lies in memory, so a change to these fields changes the layout of kept files
    // and calls for a new version number.
    std::uint32_t rate, loop;
};

// A long description is a mistake, not a song: keep memory bounded.
constexpr double kMaxSeconds = 600;

// A stream drops trailing zeros, so a limit reads as 600 and not as 600.000000.
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

bool readNumber(const Json& j, const char* key, double& out, double min, double max,
                std::string& error, const std::string& where) {
    // A missing key is a success that leaves `out` at its default. On failure `out` is untouched
    // as well, and `error` says which range was expected.
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
        error =
            where + "\"" + key + "\" must be a number from " + number(min) + " to " + number(max);
        return false;
    }
    out = v.get<double>();
    return true;
}

std::optional<Wave> waveNamed(const std::string& name) {
    static const std::pair<const char*, Wave> waves[] = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
        {"saw", Wave::Saw},   {"noise", Wave::Noise},   {"rest", Wave::Rest}};
    for (auto& [n, w] : waves)
        if (name == n) return w;
    return std::nullopt;
}

// Expects a phase from 0 up to but not including 1. The triangle goes from -1 at 0 through 0 at
// 0.25 to 1 at 0.5, then back down. Noise and rest give 0 here, as the caller deals with them
// itself.
double shape(Wave wave, double phase) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * std::numbers::pi * phase);
    case Wave::Square:
        return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Triangle:
        return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Saw:
        return 2 * phase - 1;
    default:
        return 0;
    }
}

} // namespace

std::optional<SynthSound> synthesise(const std::string& text, std::string& error, int rate,
                                     const std::atomic<bool>* stop) {
    // Checked on the raw text, before the parser builds a tree from it.
    if (auto where = jsonTooDeep(text)) {
        error = "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels at " + *where;
        return std::nullopt;
    }
    // The arguments turn exceptions off and allow comments in the text; a syntax error comes back
    // as a discarded value.
    const Json j = Json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        error = "expected {\"segments\": [...]} (does not parse as a JSON object)";
        return std::nullopt;
    }
    // Refusing unknown keys makes a misspelt one show up instead of quietly leaving a default in
    // force.
    for (auto& [key, value] : j.items())
        if (key != "attack" && key != "release" && key != "loop" && key != "segments" &&
            key != "volume") {
            error = "unknown key \"" + key + "\"";
            return std::nullopt;
        }
    double attack = 0.005, release = 0.05, master = 1;
    if (!readNumber(j, "attack", attack, 0, 10, error, "") ||
        !readNumber(j, "release", release, 0, 10, error, "") ||
        !readNumber(j, "volume", master, 0, 1, error, ""))
        return std::nullopt;
    SynthSound sound;
    sound.rate = rate;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            error = "\"loop\" must be true or false";
            return std::nullopt;
        }
        sound.loop = j["loop"].get<bool>();
    }
    if (!j.contains("segments") || !j["segments"].is_array() || j["segments"].empty()) {
        error = "\"segments\" must be a list of at least one segment";
        return std::nullopt;
    }

    std::vector<Segment> segments;
    double total = 0;
    for (std::size_t i = 0; i < j["segments"].size(); ++i) {
        const Json& sj = j["segments"][i];
        const std::string where = "segments[" + std::to_string(i) + "]: ";
        if (!sj.is_object()) {
            error = where + "expected an object";
            return std::nullopt;
        }
        Segment s;
        s.attack = attack;
        s.release = release;
        for (auto& [key, value] : sj.items())
            if (key != "wave" && key != "from" && key != "to" && key != "seconds" &&
                key != "volume" && key != "attack" && key != "release") {
                error = where + "unknown key \"" + key + "\"";
                return std::nullopt;
            }
        if (!sj.contains("wave") || !sj["wave"].is_string() ||
            !waveNamed(sj["wave"].get<std::string>())) {
            error = where + "\"wave\" must be sine, square, triangle, saw, noise or rest";
            return std::nullopt;
        }
        s.wave = *waveNamed(sj["wave"].get<std::string>());
        if (s.wave == Wave::Noise) s.from = s.to = 8000;
        // A rest has no pitch: whatever it says (often 0) is let be.
        const double lowest = s.wave == Wave::Rest ? 0 : 1;
        if (!readNumber(sj, "from", s.from, lowest, 20000, error, where)) return std::nullopt;
        // Has to come between the two reads: a segment that gives only "from": 220 holds 220
        // throughout instead of gliding to the default.
        s.to = s.from;
        if (!readNumber(sj, "to", s.to, lowest, 20000, error, where) ||
            !readNumber(sj, "volume", s.volume, 0, 1, error, where) ||
            !readNumber(sj, "attack", s.attack, 0, 10, error, where) ||
            !readNumber(sj, "release", s.release, 0, 10, error, where))
            return std::nullopt;
        // readNumber accepts a missing key, so presence is tested apart. An empty `error` then
        // means the key was missing, which relies on the caller passing it in empty.
        if (!sj.contains("seconds") ||
            !readNumber(sj, "seconds", s.seconds, 0.001, kMaxSeconds, error, where)) {
            if (error.empty()) error = where + "\"seconds\" is missing";
            return std::nullopt;
        }
        total += s.seconds;
        // Tested as each segment is added, before any samples exist. At a rate of 44100 the limit
        // comes to 26,460,000 samples.
        if (total > kMaxSeconds) {
            error = "longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds";
            return std::nullopt;
        }
        segments.push_back(s);
    }

    // Rounded segment by segment, just as `n` is below, so the reserved length is exactly what
    // gets filled.
    std::size_t length = 0;
    for (const Segment& s : segments)
        length += static_cast<std::size_t>(std::llround(s.seconds * rate));
    // A minute of music is megabytes: grown as it is made, it was copied again and again.
    sound.samples.reserve(length);
    std::uint32_t noise = 0x2545F491u; // fixed seed: the same file always sounds the same
    // A phase of 1 makes the first noise sample draw a value at once instead of holding 0.
    double noiseValue = 0, noisePhase = 1;
    for (const Segment& s : segments) {
        // Looked at between segments only, so a segment under way is finished first. Relaxed order
        // is enough, as no other data is read on the strength of the flag.
        if (stop && stop->load(std::memory_order_relaxed)) {
            error = "stopped";
            return std::nullopt;
        }
        const auto n = static_cast<std::size_t>(std::llround(s.seconds * rate));
        double phase = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / rate;
            // A straight glide: from 200 to 400 the pitch is 300 halfway. As k stays below n, the
            // end pitch is approached but not quite reached.
            const double freq =
                s.from + (s.to - s.from) * (static_cast<double>(k) / static_cast<double>(n));
            double v = 0;
            if (s.wave == Wave::Noise) {
                // Sample-and-hold noise: the frequency is how often it changes, low = rumble.
                noisePhase += freq / rate;
                // At 8000 hertz and a rate of 48000 the value changes about every sixth sample.
                if (noisePhase >= 1) {
                    noisePhase -= std::floor(noisePhase);
                    noise = noise * 1664525u + 1013904223u;
                    // The upper 24 bits, from 0 to 2^24 - 1, divided by 2^23 and less 1, give a
                    // value from -1 up to just under 1.
                    noiseValue =
                        static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
                }
                v = noiseValue;
            } else if (s.wave != Wave::Rest) {
                v = shape(s.wave, phase);
                // The phase is summed step by step, not computed from the time, so a gliding pitch
                // makes no jumps in the wave. Wrapping it keeps it in the range that shape()
                // expects.
                phase += freq / rate;
                phase -= std::floor(phase);
            }
            // Each segment fades in and out, so that notes stay apart and nothing clicks.
            double env = 1;
            if (s.attack > 0 && t < s.attack) env = t / s.attack;
            const double left = s.seconds - t;
            // Where the fades overlap, the lower one holds. In a segment of 0.1 seconds with
            // attack 0.08 and release 0.05, at 0.06 the attack gives 0.75 and the release 0.8, so
            // 0.75 is used. The tests for zero keep the divisions valid.
            if (s.release > 0 && left < s.release) env = std::min(env, left / s.release);
            sound.samples.push_back(
                static_cast<float>(std::clamp(v * env * s.volume * master, -1.0, 1.0)));
        }
    }
    return sound;
}

std::vector<std::uint8_t> SynthSound::wav() const {
    std::vector<std::uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    // WAV numbers are little-endian: 0x01020304 goes out as 04 03 02 01, whatever the machine's
    // own order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The size counts what follows this field: the 44 bytes of header less the first 8, plus the
    // samples.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, at two bytes a sample; the next two fields are the bytes per sample frame
    // and the bits per sample.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    // Rounded half away from zero, as lround does, without a library call a sample. Samples
    // read back from a cache file may be anything: out of range is held at full scale, and
    // what is not a number is silence.
    out.resize(out.size() + samples.size() * 2);
    // Taken after the resize, since growing a vector may move its buffer. The 44 header bytes are
    // already in place.
    std::uint8_t* at = out.data() + 44;
    for (float s : samples) {
        double v = static_cast<double>(s * 32767.0f);
        // Written as a negated <= so that a NaN, which fails every comparison, is caught too.
        if (!(std::abs(v) <= 32767.0)) v = std::isnan(v) ? 0.0 : std::copysign(32767.0, v);
        // A sample of 0.5 becomes 16383.5, then 16384, stored as 00 40; -0.5 gives -16384. The
        // cast to int cuts towards zero, which is why half is added away from zero first.
        const auto q = static_cast<std::uint16_t>(
            static_cast<std::int16_t>(static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5)));
        *at++ = static_cast<std::uint8_t>(q);
        *at++ = static_cast<std::uint8_t>(q >> 8);
    }
    return out;
}

} // namespace hp::sdl

namespace hp::sdl {

std::optional<SynthSound> synthesise(const std::string& text, std::string& error, DiskCache& disk,
                                     int rate) {
    // The key covers the version, the rate and the full text, so an edit to the description, even
    // of a space, leads to a new entry.
    const CacheKey key =
        CacheKeyBuilder("synth").number(kSynthVersion).number(rate).bytes(text).done();
    if (auto kept = disk.read(key)) {
        const std::span<const std::uint8_t> bytes = kept->payload();
        KeptSound head{};
        // Copied out rather than read through a cast pointer, as the payload need not be aligned
        // for the struct.
        if (bytes.size() >= sizeof head) std::memcpy(&head, bytes.data(), sizeof head);
        // The min keeps the unsigned subtraction from wrapping when the payload is shorter than
        // the header.
        const std::size_t body = bytes.size() - std::min(bytes.size(), sizeof head);
        // An entry that fails any of these tests is treated as absent: the sound is made again and
        // written under the same key.
        if (bytes.size() >= sizeof head && head.rate == static_cast<std::uint32_t>(rate) &&
            head.loop <= 1 && body % sizeof(float) == 0) {
            SynthSound sound;
            sound.rate = rate;
            sound.loop = head.loop == 1;
            sound.samples.resize(body / sizeof(float));
            // A kept sound of no samples has no buffer to copy into.
            if (body > 0) std::memcpy(sound.samples.data(), bytes.data() + sizeof head, body);
            return sound;
        }
    }
    auto sound = synthesise(text, error, rate);
    // A failed description is not kept, so its error is worked out afresh each time.
    if (!sound) return sound;
    const KeptSound head{static_cast<std::uint32_t>(rate), sound->loop ? 1u : 0u};
    // The 8 header bytes, then 4 for each sample: 1000 samples take 4008 bytes.
    std::vector<std::uint8_t> bytes(sizeof head + sound->samples.size() * sizeof(float));
    std::memcpy(bytes.data(), &head, sizeof head);
    if (!sound->samples.empty())
        std::memcpy(bytes.data() + sizeof head, sound->samples.data(),
                    sound->samples.size() * sizeof(float));
    disk.write(key, std::move(bytes));
    return sound;
}

} // namespace hp::sdl
