#pragma once

#include "platform/objects/Registry.h"

namespace hp {
struct Preferences;
}

namespace game {

// The settings panel of the main menu: the player's own preferences (volumes, fullscreen,
// reduced flashing), which the front end keeps in its settings file and applies.
class SettingsPanel final : public hp::Behaviour {
  public:
    hp::ComponentRef<hp::UiElement> soundBar; // images filled by the volume
    hp::ComponentRef<hp::UiElement> musicBar;
    hp::ComponentRef<hp::UiElement> fullscreenTick; // images shown while the option is on
    hp::ComponentRef<hp::UiElement> flashingTick;
    hp::ComponentRef<hp::UiElement> muteTick;
    hp::ComponentRef<hp::UiElement> languageName; // the language spoken, in its own words
    hp::SoundRef sample; // played after a sound-volume change, to hear the new level
    float step = 0.1f;

    void start() override { show(); }
    void update() override { show(); }

    void SoundLouder() { changeSound(+step); }
    void SoundSofter() { changeSound(-step); }
    void MusicLouder() { changeMusic(+step); }
    void MusicSofter() { changeMusic(-step); }
    void ToggleFullscreen();
    void ToggleReducedFlashing();
    void ToggleMute();
    // The next language the game speaks; labels change at once and the choice is kept.
    void NextLanguage();

    static void describe(hp::ClassBuilder<SettingsPanel>& c);

  private:
    hp::Preferences& prefs() const;
    void changeSound(float by);
    void changeMusic(float by);
    void show();
};

} // namespace game
