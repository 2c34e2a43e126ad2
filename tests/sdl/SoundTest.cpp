/*
 * Tests the synthesiser, the mixer output and the settings file by their visible effects: samples,
 * WAV bytes, log lines, SDL_mixer's own state and the text left on disk. Synthesiser tests hand a
 * JSON description to synthesise and measure the samples or the error it reports. Audio tests
 * write such descriptions into a temporary folder, build Audio on it with a Preferences object,
 * then ask SDL_mixer what is playing. Settings tests change Preferences, save through
 * PreferencesFile and read the result back with a new object, so a value that lives on in memory
 * cannot pass for a stored one.
 */
#include "TestWorld.h"

#include "platform/sdl/Audio.h"
#include "platform/sdl/PreferencesFile.h"
#include "platform/sdl/Synth.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

using hp::sdl::synthesise;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Compares the sign of neighbouring samples in [from, to), starting at from + 1 so that nothing
// before the range is read. Zero counts as positive: -0.2, 0, 0.3 is one crossing, and silence has
// none. A steady tone gives about two per period.
int zeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// Attack and release are zero so that no fade disturbs the counts or the peak. For the glide, a
// pitch rising evenly from 200 to 600 Hz averages 300 Hz and then 500 Hz over its two
// quarter-second halves, about 150 crossings against 250, so a margin of 50 leaves room for
// rounding.
TEST(Synth, SegmentsPlayOneAfterAnotherWithGlideAndRests) {
    std::string error;
    auto s = synthesise(R"({"attack": 0, "release": 0, "segments": [
        {"wave": "sine", "from": 100, "seconds": 0.5, "volume": 1},
        {"wave": "rest", "from": 0, "to": 0, "seconds": 0.25, "volume": 0},
        {"wave": "square", "from": 200, "to": 600, "seconds": 0.5, "volume": 0.5}]})",
                        error, 8000);
    ASSERT_TRUE(s) << error;
    // At 8000 samples a second, 0.5 s is 4000 samples and 0.25 s is 2000. The ranges below rely on
    // these boundaries: tone to 4000, rest to 6000, glide to 10000.
    ASSERT_EQ(s->samples.size(), 4000u + 2000u + 4000u);
    EXPECT_FALSE(s->loop);
    // 100 Hz for half a second: 50 periods, two crossings each.
    EXPECT_NEAR(zeroCrossings(s->samples, 0, 4000), 100, 2);
    EXPECT_TRUE(std::all_of(s->samples.begin() + 4000, s->samples.begin() + 6000,
                            [](float v) { return v == 0; }));
    // The glide: its second half is faster than its first.
    EXPECT_GT(zeroCrossings(s->samples, 8000, 10000), zeroCrossings(s->samples, 6000, 8000) + 50);
    EXPECT_NEAR(*std::max_element(s->samples.begin() + 6000, s->samples.end()), 0.5f, 1e-3f);
}

TEST(Synth, FadesInAndOutAndLoopsMusic) {
    std::string error;
    auto s = synthesise(R"({"attack": 0.1, "release": 0.1, "loop": true,
        "segments": [{"wave": "noise", "seconds": 1, "volume": 1}]})",
                        error, 1000);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->loop);
    EXPECT_LT(std::abs(s->samples.front()), 0.02f);
    EXPECT_LT(std::abs(s->samples.back()), 0.02f);
    float loudest = 0;
    // At 1000 samples a second each 0.1 s fade covers 100 samples, so 200 to 800 stays well clear
    // of both and sees the noise at full volume.
    for (std::size_t i = 200; i < 800; ++i)
        loudest = std::max(loudest, std::abs(s->samples[i]));
    EXPECT_GT(loudest, 0.5f);
    const auto wav = s->wav();
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // A 44-byte header, then two bytes for each of the 1000 samples.
    EXPECT_EQ(wav.size(), 44u + 2000u);
}

// Every sample becomes the 16-bit value nearest it, halves away from zero, the ends exact.
TEST(Synth, WavHoldsEachSampleRounded) {
    hp::sdl::SynthSound s;
    // The small values sit on and just below half a 16-bit step, where rounding goes wrong first:
    // adding 0.5 in float and truncating can lift a value just under one half up to 1.
    s.samples = {0.0f,
                 1.0f,
                 -1.0f,
                 0.5f / 32767.0f,
                 -0.5f / 32767.0f,
                 0.49999997f / 32767.0f,
                 std::nextafter(1.0f, 0.0f),
                 0.123456f,
                 -0.987654f};
    for (int i = -1000; i <= 1000; ++i)
        s.samples.push_back(static_cast<float>(i) / 1000.0f);
    const auto wav = s.wav();
    ASSERT_EQ(wav.size(), 44u + 2 * s.samples.size());
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        // The samples are little-endian after the header, low byte first. The cast brings back the
        // sign: bytes 01 80 make 0x8001, which is 32769 unsigned and -32767 as a 16-bit value.
        const auto got = static_cast<std::int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8));
        EXPECT_EQ(got, std::lround(s.samples[i] * 32767.0f)) << "sample " << s.samples[i];
    }
    // What a damaged cache file could hold: held to full scale, silence for no number.
    s.samples = {2.0f, -7.5f, std::numeric_limits<float>::infinity(),
                 -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    const auto held = s.wav();
    // The scale is the same on both sides, so the lowest value is -32767 and not -32768.
    const std::int16_t expected[] = {32767, -32767, 32767, -32767, 0};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<std::int16_t>(held[44 + 2 * i] | (held[45 + 2 * i] << 8)),
                  expected[i]);
}

TEST(Synth, BadDescriptionsSayWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "does not parse"},
        {R"({"segments": []})", "at least one"},
        {R"({"segments": [{"wave": "violin", "seconds": 1}]})", "segments[0]: \"wave\""},
        {R"({"segments": [{"wave": "sine", "from": 440}]})", "\"seconds\""},
        {R"({"segments": [{"wave": "sine", "seconds": -1}]})", "\"seconds\""},
        {R"({"segments": [{"wave": "sine", "seconds": 1, "from": 99999}]})", "\"from\""},
        {R"({"segments": [{"wave": "sine", "seconds": 1, "pitch": 3}]})", "unknown key \"pitch\""},
        {R"({"loop": "yes", "segments": [{"wave": "sine", "seconds": 1}]})", "\"loop\""},
        {R"({"segments": [{"wave": "sine", "seconds": 400}, {"wave": "sine", "seconds": 400}]})",
         "longer than"}};
    for (auto& [text, expected] : cases) {
        // A new string for each case, so a message left by the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(synthesise(text, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " -> " << error;
    }
}

TEST(AudioOut, MissingOrBrokenSoundsLogOnceAndPlayNothing) {
    TempDir dir;
    std::ofstream(dir.path() / "jump.json")
        << R"({"segments": [{"wave": "sine", "from": 440, "seconds": 0.1}]})";
    std::ofstream(dir.path() / "broken.json") << R"({"segments": 3})";
    hp::Preferences prefs;
    hp::sdl::Audio audio(dir.path(), prefs, false);
    LogCapture log;
    // Three rounds, because a sound may be asked for many times in a game: the missing and the
    // broken one must still be reported once.
    for (int i = 0; i < 3; ++i) {
        audio.play("jump", 1);
        audio.play("nothing", 1);
        audio.play("broken", 1);
    }
    audio.playMusic("nothing-either");
    EXPECT_EQ(log.count("jump"), 0);
    // The quotes are part of the search: without them the line about nothing-either would be
    // counted too.
    EXPECT_EQ(log.count("'nothing'"), 1);
    EXPECT_EQ(log.count("broken.json"), 1);
    EXPECT_EQ(log.count("nothing-either"), 1);
}

TEST(AudioOut, PlaysThroughTheMixerAndFollowsMuteAndPause) {
    // The dummy driver is a real device that plays to nowhere.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    // Two seconds long, so that the sound does not run out while the checks below count playing
    // channels.
    std::ofstream(dir.path() / "jump.json")
        << R"({"segments": [{"wave": "square", "from": 440, "to": 880, "seconds": 2}]})";
    std::ofstream(dir.path() / "theme.json")
        << R"({"loop": true, "segments": [{"wave": "triangle", "from": 330, "seconds": 1}]})";
    hp::Preferences prefs;
    hp::sdl::Audio audio(dir.path(), prefs, true);
    ASSERT_TRUE(audio.hasDevice()) << SDL_GetError();
    audio.play("jump", 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio.playMusic("theme");
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_TRUE(Mix_PausedMusic());
    audio.play("jump", 1);
    // Mix_Playing counts paused channels as well, so the first jump still makes one; a second
    // would show that the new sound had been started.
    EXPECT_EQ(Mix_Playing(-1), 1) << "nothing new starts while paused";
    audio.resume();
    prefs.muted = true;
    // Takes no argument: the mute set above reaches Audio through the Preferences object it was
    // built with, so that object has to outlive it.
    audio.applyPreferences();
    EXPECT_EQ(Mix_Playing(-1), 0);
    // A volume of -1 asks for the current one without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    audio.play("jump", 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    audio.playMusic("");
    EXPECT_FALSE(Mix_PlayingMusic());
}

// The front end holds the music back while the first frame is drawn: the last track asked
// for then starts, once.
TEST(AudioOut, HeldMusicStartsWhenLetGo) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    std::ofstream(dir.path() / "theme.json")
        << R"({"loop": true, "segments": [{"wave": "triangle", "from": 330, "seconds": 1}]})";
    hp::Preferences prefs;
    hp::sdl::Audio audio(dir.path(), prefs, true);
    ASSERT_TRUE(audio.hasDevice()) << SDL_GetError();
    audio.holdMusic(true);
    audio.playMusic("theme");
    EXPECT_FALSE(Mix_PlayingMusic());
    // Made on a thread of its own meanwhile: it starts at the first letting go (one a
    // frame) once it is made.
    audio.holdMusic(false);
    // Waits at least 2 ms a round for up to 1000 rounds, so a slow machine has two seconds or more
    // and a track that never starts fails the test instead of hanging it.
    for (int frame = 0; frame < 1000 && !Mix_PlayingMusic(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        audio.holdMusic(false);
    }
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.holdMusic(true);
    audio.playMusic("");
    audio.playMusic("theme");
    audio.holdMusic(false);
    EXPECT_TRUE(Mix_PlayingMusic()) << "the last asked for, the same track, plays on";
    audio.holdMusic(true);
    audio.playMusic("");
    audio.holdMusic(false);
    EXPECT_FALSE(Mix_PlayingMusic());
    audio.holdMusic(false);
    EXPECT_FALSE(Mix_PlayingMusic()) << "nothing held: nothing starts";
}

TEST(PreferencesFile, KeepsTheSettingsBesideTheSaveAndSetsABadFileAside) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    {
        hp::Preferences prefs;
        hp::sdl::PreferencesFile pf(file);
        pf.load(prefs);
        pf.saveIfChanged(prefs);
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed, nothing written";
        prefs.muted = true;
        prefs.musicVolume = 0.25f;
        prefs.changed();
        pf.saveIfChanged(prefs);
    }
    {
        // Changes in quick succession are written once a second, not each time.
        hp::Preferences prefs;
        hp::sdl::PreferencesFile pf(dir.path() / "often.json");
        pf.load(prefs);
        prefs.soundVolume = 0.5f;
        prefs.changed();
        pf.tick(prefs, 0.016);
        ASSERT_TRUE(std::filesystem::exists(dir.path() / "often.json"));
        prefs.soundVolume = 0.4f;
        prefs.changed();
        // Half a second after the first write is too soon for another, so the disk must still hold
        // 0.5; the 0.6 s tick below brings the total to 1.1 s and lets 0.4 through.
        pf.tick(prefs, 0.5);
        hp::Preferences seen;
        hp::sdl::PreferencesFile(dir.path() / "often.json").load(seen);
        EXPECT_FLOAT_EQ(seen.soundVolume, 0.5f);
        pf.tick(prefs, 0.6);
        hp::sdl::PreferencesFile(dir.path() / "often.json").load(seen);
        EXPECT_FLOAT_EQ(seen.soundVolume, 0.4f);
    }
    hp::Preferences again;
    hp::sdl::PreferencesFile(file).load(again);
    EXPECT_TRUE(again.muted);
    EXPECT_FLOAT_EQ(again.musicVolume, 0.25f);
    // The sound volume was not touched before saving, so it comes back as its default.
    EXPECT_FLOAT_EQ(again.soundVolume, 1.0f);

    std::ofstream(file) << "{\"muted\": tru";
    LogCapture log;
    hp::Preferences fresh;
    hp::sdl::PreferencesFile(file).load(fresh);
    EXPECT_FALSE(fresh.muted);
    EXPECT_EQ(log.count("does not parse"), 1);
    int aside = 0;
    // Adds one for each name with the prefix; the suffix keeps settings.json itself from counting.
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        aside += e.path().filename().string().starts_with("settings.json.corrupt-");
    EXPECT_EQ(aside, 1);
}

} // namespace

namespace {

TEST(PreferencesFile, VolumesAreWrittenAsTheShortestDecimalThatReadsBackTheSame) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    // A float widened to double prints as 0.699999988 for 0.7f. One third needs all eight digits
    // to read back as the same float.
    const std::pair<float, const char*> cases[] = {
        {0.7f, "0.7"}, {0.1f, "0.1"}, {0.35f, "0.35"}, {1.0f / 3.0f, "0.33333334"}, {1.0f, "1.0"}};
    for (auto [v, written] : cases) {
        hp::Preferences prefs;
        hp::sdl::PreferencesFile pf(file);
        prefs.soundVolume = v;
        prefs.musicVolume = v;
        prefs.changed();
        pf.saveIfChanged(prefs);
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // The comma closes the number: without it 0.70000001 would pass for 0.7.
        EXPECT_NE(text.find(std::string("\"musicVolume\": ") + written + ","), std::string::npos)
            << text;
        hp::Preferences back;
        hp::sdl::PreferencesFile(file).load(back);
        // Compared exactly, not within a tolerance, since one lost bit is what this looks for.
        EXPECT_EQ(back.soundVolume, v);
        EXPECT_EQ(back.musicVolume, v);
    }
}

TEST(PreferencesFile, ValuesOutOfRangeAreClampedAndWrongTypesKeepTheirDefaults) {
    hp::Preferences p;
    // Succeeds although no value is usable as it stands: numbers are brought into 0 to 1, wrong
    // types leave the field alone, and the unknown key does no harm.
    ASSERT_TRUE(hp::sdl::PreferencesFile::parse(
        R"({"soundVolume": 7, "musicVolume": -1, "muted": "yes", "fullscreen": 1, "extra": []})",
        p));
    EXPECT_FLOAT_EQ(p.soundVolume, 1);
    EXPECT_FLOAT_EQ(p.musicVolume, 0);
    EXPECT_FALSE(p.muted);
    EXPECT_FALSE(p.fullscreen);
    // Some of these are valid JSON, such as 3 and null, yet are refused: the top level has to be
    // an object.
    for (const char* bad : {"", "[]", "3", "{\"muted\": tr", "null"})
        EXPECT_FALSE(hp::sdl::PreferencesFile::parse(bad, p)) << bad;

    // Below zero by a sign alone (or by less than a float can hold) is silence, written as 0.
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    // -1e-60 fits a double but becomes -0.0 as a float. Since -0.0 < 0 is false, a plain clamp
    // lets it through.
    std::ofstream(file) << R"({"soundVolume": -0.0, "musicVolume": -1e-60})";
    hp::Preferences quiet;
    hp::sdl::PreferencesFile pf(file);
    pf.load(quiet);
    // Negative zero equals zero, so a comparison would not notice it; the sign bit does.
    EXPECT_FALSE(std::signbit(quiet.soundVolume));
    EXPECT_FALSE(std::signbit(quiet.musicVolume));
    quiet.changed();
    pf.saveIfChanged(quiet);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find("-0"), std::string::npos) << text;
    EXPECT_NE(text.find("\"soundVolume\": 0.0"), std::string::npos) << text;
}

} // namespace
