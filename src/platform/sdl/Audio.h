#pragma once

#include "platform/engine/Services.h"
#include "platform/sdl/Synth.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace hp::sdl {

class DiskCache;

// Sound through SDL_mixer: one-shot sounds on free channels and one looping music track.
// Sounds are content/sounds/<name>.wav, or <name>.json described for the synthesiser.
// Without a sound device (or for offscreen runs) it stays silent but still reports
// missing sounds, so a test or screenshot run sees the same log as a player would.
class Audio final : public AudioOut {
  public:
    // `disk` (may be null) keeps synthesised sounds between runs.
    Audio(std::filesystem::path soundDir, const Preferences& preferences, bool openDevice,
          DiskCache* disk = nullptr);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    void play(std::string_view sound, float volume) override;
    void playMusic(std::string_view music) override;
    // Synthesises a track before it is played (the loading screen's wait), so starting it
    // costs nothing; one track is kept ready at a time.
    void prepareMusic(std::string_view music);
    // Loads or synthesises a sound before its first play; a name with no sound file is
    // left alone (it is reported when played).
    void prepareSound(std::string_view sound);

    // While held, the track asked for is noted and starts when the hold is let go: a game's
    // first frame is shown without waiting for its music, which is synthesised meanwhile on
    // a thread of its own. Let go before it is made, it starts at a later letting go (one a
    // frame), so no frame waits for it.
    void holdMusic(bool held);

    // Volumes and mute from the preferences; call when their revision changes.
    void applyPreferences();
    void pause();
    void resume();
    // Waits for the device being opened.
    bool hasDevice();
    // Stops every sound at once and lets the device go quiet, without closing it: for a
    // process about to end, whose end closes it without waiting out the mixer's sleep.
    void silence();

  private:
    struct Loaded;
    Loaded* load(std::string_view name);
    std::optional<SynthSound> synthesised(const std::string& text, std::string& error);
    // Whether the device is opened (or failed to), and taking its outcome, waiting for it.
    bool opened() const;
    void settle();

    std::filesystem::path dir_;
    const Preferences& prefs_;
    DiskCache* disk_;
    bool device_ = false;
    bool wantDevice_ = false;          // asked for, and not known to have failed
    std::future<std::string> opening_; // its error, or "" once opened
    bool paused_ = false;
    std::map<std::string, std::unique_ptr<Loaded>, std::less<>> sounds_;
    std::string musicName_;
    _Mix_Music* music_ = nullptr;
    std::vector<std::uint8_t> musicBytes_; // a synthesised track plays from here
    std::string preparedName_;             // a synthesised track ready to play
    std::vector<std::uint8_t> preparedBytes_;
    bool preparedLoop_ = false;
    bool held_ = false, askedWhileHeld_ = false;
    std::string heldName_;
    // The held track, being made while the first frame is; told to stop when unwanted.
    std::string earlyName_;
    std::future<std::optional<SynthSound>> early_;
    std::atomic<bool> stopEarly_ = false;
};

} // namespace hp::sdl
