/*
 * Lets the player change preferences and shows their current values. The handlers write straight
 * into the shared preferences and then call changed(); they touch no bar or tick themselves.
 * Instead show() reads everything back each frame, so the panel also follows a preference altered
 * elsewhere and keeps no copy that could go stale.
 */
#include "interface/SettingsPanel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Whole steps only, so ten presses up and ten down land exactly where they began.
float stepped(float value, float by, float step) {
    // With step 0.1, 0.5 raised by 0.1 is 6 steps, so 0.6; 1.0 raised again is 11 steps, which the
    // clamp brings back to 1.
    const float steps = std::round((value + by) / step);
    return std::clamp(steps * step, 0.0f, 1.0f);
}
} // namespace

hp::Preferences& SettingsPanel::prefs() const {
    return services().preferences();
}

void SettingsPanel::changeSound(float by) {
    hp::Preferences& p = prefs();
    // The volume moves even while muted. Turning it up clears the mute before the sample is
    // considered, so that press is heard; turning it down while muted stays silent.
    p.soundVolume = stepped(p.soundVolume, by, step);
    // Turning the sound up is a way out of being muted.
    if (by > 0) p.muted = false;
    p.changed();
    // The sample's own volume: the front end applies the player's sound volume itself.
    if (sample && !p.muted) services().audio().play(sample.name, 1.0f);
}

void SettingsPanel::changeMusic(float by) {
    hp::Preferences& p = prefs();
    p.musicVolume = stepped(p.musicVolume, by, step);
    if (by > 0) p.muted = false;
    p.changed();
}

void SettingsPanel::ToggleFullscreen() {
    prefs().fullscreen = !prefs().fullscreen;
    prefs().changed();
}

void SettingsPanel::ToggleReducedFlashing() {
    prefs().reducedFlashing = !prefs().reducedFlashing;
    prefs().changed();
}

void SettingsPanel::ToggleMute() {
    prefs().muted = !prefs().muted;
    prefs().changed();
}

void SettingsPanel::NextLanguage() {
    hp::Locale& locale = services().locale();
    const auto& all = locale.languages();
    std::size_t at = 0;
    // Finds the current language by its code, since the locale gives the language itself and not
    // its place in the list.
    while (at < all.size() && all[at].code != locale.language().code)
        ++at;
    // A catalogue that cannot be read is skipped, with its log line, for the one after.
    for (std::size_t ahead = 1; ahead < all.size(); ++ahead) {
        // The modulo wraps past the end: from index 2 of three, the tries are 0 and then 1. The
        // current language is never retried, and with a list of one or none the loop does not run.
        const hp::Language& next = all[(at + ahead) % all.size()];
        if (!locale.choose(next.code)) continue;
        // Stored only after choose() succeeds, so the preference never names a language that was
        // refused here.
        prefs().language = next.code;
        prefs().changed();
        return;
    }
}

void SettingsPanel::show() {
    const hp::Preferences& p = prefs();
    // Muting empties the bar but leaves the stored volume alone, so unmuting brings the old level
    // back.
    if (hp::UiElement* bar = soundBar.get()) bar->fillAmount = p.muted ? 0.0f : p.soundVolume;
    if (hp::UiElement* bar = musicBar.get()) bar->fillAmount = p.muted ? 0.0f : p.musicVolume;
    if (hp::UiElement* tick = fullscreenTick.get()) tick->visible = p.fullscreen;
    if (hp::UiElement* tick = flashingTick.get()) tick->visible = p.reducedFlashing;
    if (hp::UiElement* tick = muteTick.get()) tick->visible = p.muted;
    if (hp::UiElement* name = languageName.get()) {
        const std::string& spoken = services().locale().language().name;
        if (name->text != spoken) name->text = spoken;
    }
}

void SettingsPanel::describe(hp::ClassBuilder<SettingsPanel>& c) {
    c.field("soundBar", &SettingsPanel::soundBar)
        .field("musicBar", &SettingsPanel::musicBar)
        .field("fullscreenTick", &SettingsPanel::fullscreenTick)
        .field("flashingTick", &SettingsPanel::flashingTick)
        .field("muteTick", &SettingsPanel::muteTick)
        .field("languageName", &SettingsPanel::languageName)
        .field("sample", &SettingsPanel::sample)
        .field("step", &SettingsPanel::step)
        .method("SoundLouder", &SettingsPanel::SoundLouder)
        .method("SoundSofter", &SettingsPanel::SoundSofter)
        .method("MusicLouder", &SettingsPanel::MusicLouder)
        .method("MusicSofter", &SettingsPanel::MusicSofter)
        .method("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
        .method("ToggleReducedFlashing", &SettingsPanel::ToggleReducedFlashing)
        .method("ToggleMute", &SettingsPanel::ToggleMute)
        .method("NextLanguage", &SettingsPanel::NextLanguage)
        .validate([](const SettingsPanel& s, hp::FieldContext& ctx) {
            // stepped() divides by step, so zero must be refused. Written as a negated range, the
            // test also rejects NaN.
            if (!(s.step > 0 && s.step <= 1)) ctx.error("step: must lie above 0 and at most 1");
        });
}

} // namespace game
