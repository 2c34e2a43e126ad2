/*
 * Plays its sound through playSound, on a direct call of Play() or, if playOnEnable is set,
 * whenever onEnable runs.
 */
#include "interface/UiSound.h"

#include "interface/PlaySound.h"

namespace game {

void UiSound::onEnable() {
    if (playOnEnable) Play();
}

void UiSound::Play() {
    playSound(gameObject(), sound);
}

void UiSound::describe(hp::ClassBuilder<UiSound>& c) {
    c.field("sound", &UiSound::sound)
        .field("playOnEnable", &UiSound::playOnEnable)
        .method("Play", &UiSound::Play);
}

} // namespace game
