#pragma once

#include "platform/content/Translations.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hp {

// The application: quitting and opening a web address. The headless default records.
class Application {
  public:
    virtual ~Application() = default;
    void quit() {
        quitRequested_ = true;
        onQuit();
    }
    bool quitRequested() const { return quitRequested_; }
    // Only https:// addresses reach the browser; anything else is refused with a log line.
    // False when refused or when no browser could be opened.
    bool openWebAddress(std::string_view url);
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    // A browser launcher may give up after it has started (no browser installed): true
    // once the last address handed over is known to have opened nothing. Asked each frame
    // by whoever waits to hear, so it must be cheap.
    virtual bool browserFailed() { return false; }

  protected:
    virtual void onQuit() {}
    // Whether a browser took the address. Without a front end there is none to ask: the
    // address is only recorded.
    virtual bool openInBrowser(std::string_view /*url*/) { return true; }

  private:
    bool quitRequested_ = false;
    std::vector<std::string> opened_;
};

// The advertising service: four requests at a placement location. The default accepts
// and counts them and shows nothing.
class Adverts {
  public:
    virtual ~Adverts() = default;
    virtual void cacheInterstitial(std::string_view location) {
        calls_.push_back("cacheInterstitial:" + std::string(location));
    }
    virtual void cacheRewardedVideo(std::string_view location) {
        calls_.push_back("cacheRewardedVideo:" + std::string(location));
    }
    virtual void showInterstitial(std::string_view location) {
        calls_.push_back("showInterstitial:" + std::string(location));
    }
    virtual void showRewardedVideo(std::string_view location) {
        calls_.push_back("showRewardedVideo:" + std::string(location));
    }
    const std::vector<std::string>& calls() const { return calls_; }
    static constexpr std::string_view kDefaultLocation = "Default";

  private:
    std::vector<std::string> calls_;
};

// Sound output. The default records what would have played: the latest sounds, so that a
// long run without a window neither grows nor allocates once the record is full.
class AudioOut {
  public:
    static constexpr std::size_t kRecorded = 1024;

    virtual ~AudioOut() = default;
    virtual void play(std::string_view sound, float volume) {
        (void)volume;
        if (played_.capacity() < kRecorded) played_.reserve(kRecorded);
        if (played_.size() == kRecorded)
            played_.erase(played_.begin(), played_.begin() + kRecorded / 2);
        played_.emplace_back(sound);
    }
    virtual void playMusic(std::string_view /*music*/) {}
    const std::vector<std::string>& played() const { return played_; }

  private:
    std::vector<std::string> played_;
};

// Getting a scene ready before it opens (its pictures and sounds), a slice at a time: a
// loading screen gives its wait to it, so the switch that follows has nothing left to do.
// The headless default has nothing to prepare.
class Preparation {
  public:
    virtual ~Preparation() = default;
    // Works towards opening scene `index` for about `seconds` of real time; returns how
    // much of it is ready, 0..1.
    virtual float prepare(int index, double seconds) {
        (void)index;
        (void)seconds;
        return 1;
    }
};

// The player's own settings (not saved integers): the front end keeps them in a small
// settings file beside the save file and applies them; behaviours read and change them.
struct Preferences {
    float soundVolume = 1.0f; // 0..1
    float musicVolume = 0.6f; // 0..1
    bool muted = false;
    bool fullscreen = false;
    bool reducedFlashing = false; // the hit flash at half strength
    std::string language;         // a catalogue's code; empty: the system's language
    int revision = 0;             // raised by changed(), so the front end notices

    void changed() { ++revision; }
};

// The engine's services, each replaceable by the front end.
class Services {
  public:
    Application& app() { return *app_; }
    Adverts& ads() { return *ads_; }
    AudioOut& audio() { return *audio_; }
    Preparation& preparation() { return *preparation_; }
    Preferences& preferences() { return preferences_; }
    // The language labels are drawn in; the game's own state stays in English.
    Locale& locale() { return locale_; }
    const Locale& locale() const { return locale_; }

    void setApp(std::unique_ptr<Application> app) { app_ = std::move(app); }
    void setAds(std::unique_ptr<Adverts> ads) { ads_ = std::move(ads); }
    void setAudio(std::unique_ptr<AudioOut> audio) { audio_ = std::move(audio); }
    void setPreparation(std::unique_ptr<Preparation> preparation) {
        preparation_ = std::move(preparation);
    }

  private:
    std::unique_ptr<Application> app_ = std::make_unique<Application>();
    std::unique_ptr<Adverts> ads_ = std::make_unique<Adverts>();
    std::unique_ptr<AudioOut> audio_ = std::make_unique<AudioOut>();
    std::unique_ptr<Preparation> preparation_ = std::make_unique<Preparation>();
    Preferences preferences_;
    Locale locale_;
};

} // namespace hp
