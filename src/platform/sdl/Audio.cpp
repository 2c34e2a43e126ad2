#include "platform/sdl/Audio.h"

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/sdl/Synth.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace hp::sdl {

namespace fs = std::filesystem;

namespace {
// At most this many sounds play at once; with all sixteen busy, Mix_PlayChannel returns -1 and the
// new sound is dropped.
constexpr int kChannels = 16;

// Clamps to 0..1, then scales to the mixer's 0..128 and rounds: 0.7 gives 89.6 + 0.5, cut to 90.
int mixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
} // namespace

struct Audio::Loaded {
    Mix_Chunk* chunk = nullptr; // null: missing or broken, already reported
    ~Loaded() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace {
// Long recorded music is streamed, so it may be far larger than any file read whole.
constexpr std::size_t kMaxRecordingBytes = std::size_t{512} << 20;

// A recording opened by the game's own reader, which never waits on a named pipe.
SDL_RWops* openRecording(const fs::path& file, std::string& why) {
    ReadableFile in(file, {.maxBytes = kMaxRecordingBytes});
    if (!in.ok()) {
        why = cannotRead(in.reason());
        return nullptr;
    }
    FILE* stream = ::fdopen(in.fd(), "rb");
    if (!stream) {
        why = cannotRead(std::strerror(errno));
        return nullptr;
    }
    in.release();
    return SDL_RWFromFP(stream, SDL_TRUE);
}
// Work set aside runs on a thread of its own where there are threads; a page built without
// them runs it where it is first needed.
#ifdef __EMSCRIPTEN__
constexpr std::launch kAside = std::launch::deferred;
#else
constexpr std::launch kAside = std::launch::async;
#endif

// Done, or deferred to whoever asks for it first: either way, asking does not wait on a thread.
template <class T> bool finished(const std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}
} // namespace

Audio::Audio(fs::path soundDir, const Preferences& preferences, bool openDevice, DiskCache* disk)
    : dir_(std::move(soundDir)), prefs_(preferences), disk_(disk), wantDevice_(openDevice) {
    if (!openDevice) return;
    // Finding and opening a sound device can take a tenth of a second (longer when there is
    // none): done meanwhile, the first frame does not wait for it.
    opening_ = std::async(kAside, []() -> std::string {
        std::string error;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            error = SDL_GetError();
        else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error = Mix_GetError();
            if (error.empty()) error = "cannot open it";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        // SDL frees the per-thread state (its error text) only on threads it made itself.
        if constexpr (kAside == std::launch::async) SDL_TLSCleanup();
        return error;
    });
}

bool Audio::opened() const {
    return !opening_.valid() || finished(opening_);
}

void Audio::settle() {
    if (!opening_.valid()) return;
    const std::string error = opening_.get();
    if (!error.empty()) {
        wantDevice_ = false;
        Log::info("no sound device (" + error + "); playing silently");
        return;
    }
    Mix_AllocateChannels(kChannels);
    device_ = true;
    applyPreferences();
}

bool Audio::hasDevice() {
    settle();
    return device_;
}

Audio::~Audio() {
    stopEarly_ = true;
    if (early_.valid()) early_.wait();
    settle();
    if (device_) Mix_HaltChannel(-1);
    sounds_.clear();
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    if (device_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::optional<SynthSound> Audio::synthesised(const std::string& text, std::string& error) {
    return disk_ ? synthesise(text, error, *disk_) : synthesise(text, error);
}

Audio::Loaded* Audio::load(std::string_view name) {
    auto it = sounds_.find(name);
    if (it != sounds_.end()) return it->second.get();
    settle();
    auto loaded = std::make_unique<Loaded>();
    const fs::path wav = dir_ / (std::string(name) + ".wav");
    const fs::path json = dir_ / (std::string(name) + ".json");
    std::error_code ec;
    if (fs::exists(wav, ec)) {
        std::string why;
        SDL_RWops* source = openRecording(wav, why);
        if (!source)
            Log::warning("sound " + wav.string() + " " + why);
        else if (!device_)
            SDL_RWclose(source);
        else if (!(loaded->chunk = Mix_LoadWAV_RW(source, 1)))
            Log::warning("sound " + wav.string() + " cannot be played: " + Mix_GetError());
    } else if (auto text = readFile(json)) {
        std::string error;
        auto synth = synthesised(*text, error);
        if (!synth)
            Log::warning("sound " + json.string() + ": " + error + "; it stays silent");
        else if (device_) {
            const auto bytes = synth->wav();
            loaded->chunk =
                Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        }
    } else {
        Log::warning("no sound '" + std::string(name) + "' (" + wav.string() +
                     " or .json); it stays silent");
    }
    return sounds_.emplace(std::string(name), std::move(loaded)).first->second.get();
}

void Audio::play(std::string_view sound, float volume) {
    Loaded* s = load(sound);
    settle();
    if (!device_ || !s->chunk || prefs_.muted || paused_) return;
    const int channel = Mix_PlayChannel(-1, s->chunk, 0);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume * prefs_.soundVolume));
}

void Audio::holdMusic(bool held) {
    held_ = held;
    if (held || !askedWhileHeld_) return;
    // The held track starts once it is made and the device is open: no frame waits.
    if (!opened() || (early_.valid() && earlyName_ == heldName_ && !finished(early_))) return;
    askedWhileHeld_ = false;
    playMusic(std::exchange(heldName_, {}));
}

void Audio::playMusic(std::string_view name) {
    if (held_) {
        heldName_ = std::string(name);
        askedWhileHeld_ = true;
        // Only a device plays it; without one it is made at the hold's end for its errors.
        std::error_code ec;
        if (wantDevice_ && !early_.valid() && name != musicName_ && name != preparedName_ &&
            !fs::exists(dir_ / (heldName_ + ".wav"), ec))
            if (auto text = readFile(dir_ / (heldName_ + ".json"))) {
                earlyName_ = heldName_;
                early_ = std::async(kAside, [this, description = std::move(*text)] {
                    std::string error;
                    return synthesise(description, error, 44100, &stopEarly_);
                });
            }
        return;
    }
    askedWhileHeld_ = false; // a later track than the one held for
    settle();
    if (name == musicName_) return;
    musicName_ = std::string(name);
    if (music_) {
        if (device_) Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicBytes_.clear();
    if (name.empty()) return;
    const fs::path wav = dir_ / (musicName_ + ".wav");
    const fs::path json = dir_ / (musicName_ + ".json");
    std::error_code ec;
    int loops = -1;
    if (fs::exists(wav, ec)) {
        std::string why;
        SDL_RWops* source = openRecording(wav, why);
        if (!source) {
            Log::warning("music " + wav.string() + " " + why);
            return;
        }
        if (!device_)
            SDL_RWclose(source);
        else if (!(music_ = Mix_LoadMUS_RW(source, 1)))
            Log::warning("music " + wav.string() + " cannot be played: " + Mix_GetError());
    } else if (preparedName_ == name) {
        loops = preparedLoop_ ? -1 : 1;
        musicBytes_ = std::move(preparedBytes_);
        preparedName_.clear();
        preparedBytes_.clear();
        if (device_)
            music_ = Mix_LoadMUSType_RW(
                SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())),
                MUS_WAV, 1);
    } else if (auto text = readFile(json)) {
        std::string error;
        std::optional<SynthSound> synth;
        if (early_.valid() && earlyName_ == name) synth = early_.get();
        // A broken track is made again here, for its error.
        if (!synth) synth = synthesised(*text, error);
        if (!synth) {
            Log::warning("music " + json.string() + ": " + error + "; the scene stays silent");
            return;
        }
        // Only a track that says "loop": true repeats; anything else is a jingle.
        loops = synth->loop ? -1 : 1;
        if (device_) {
            musicBytes_ = synth->wav();
            music_ = Mix_LoadMUSType_RW(
                SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())),
                MUS_WAV, 1);
        }
    } else {
        Log::warning("no music '" + musicName_ + "' (" + wav.string() +
                     " or .json); the scene stays silent");
        return;
    }
    if (!device_ || !music_) return;
    Mix_VolumeMusic(prefs_.muted ? 0 : mixVolume(prefs_.musicVolume));
    Mix_PlayMusic(music_, loops);
    if (paused_) Mix_PauseMusic();
}

void Audio::prepareSound(std::string_view name) {
    if (name.empty() || sounds_.contains(name)) return;
    std::error_code ec;
    const fs::path base = dir_ / std::string(name);
    // Looked for before load is called, which would warn about a missing name and remember it as
    // silent.
    if (fs::is_regular_file(base.string() + ".wav", ec) ||
        fs::is_regular_file(base.string() + ".json", ec))
        load(name);
}

void Audio::prepareMusic(std::string_view name) {
    settle();
    if (name.empty() || name == musicName_ || name == preparedName_) return;
    const fs::path json = dir_ / (std::string(name) + ".json");
    std::error_code ec;
    // A recorded track loads as it plays; a broken description is reported when played.
    if (fs::exists(dir_ / (std::string(name) + ".wav"), ec)) return;
    const auto text = readFile(json);
    if (!text) return;
    std::string error;
    auto synth = synthesised(*text, error);
    if (!synth) return;
    preparedName_ = std::string(name);
    preparedLoop_ = synth->loop;
    // Without a device nothing plays: the synthesis is all there is to do.
    preparedBytes_ = device_ ? synth->wav() : std::vector<std::uint8_t>{};
}

void Audio::applyPreferences() {
    settle();
    if (!device_) return;
    Mix_VolumeMusic(prefs_.muted ? 0 : mixVolume(prefs_.musicVolume));
    if (prefs_.muted) Mix_HaltChannel(-1);
}

void Audio::pause() {
    settle();
    paused_ = true;
    if (!device_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void Audio::silence() {
    stopEarly_ = true;
    // A device still being opened is not waited for: nothing plays on it yet.
    if (!opened()) return;
    settle();
    if (!device_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    SDL_PauseAudio(1);
}

void Audio::resume() {
    settle();
    paused_ = false;
    if (!device_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

} // namespace hp::sdl
