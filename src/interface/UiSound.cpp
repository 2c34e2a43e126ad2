#include "interface/UiSound.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace game {

void UiSound::onEnable() {
    if (playOnEnable) Play();
}

void UiSound::Play() {
    if (!sound) return;
    // An audio source on the object carries its volume; without one the sound plays at full.
    if (hp::AudioSource* source = gameObject().audio())
        source->play(sound);
    else
        services().audio().play(sound.name, 1.0f);
}

void UiSound::describe(hp::ClassBuilder<UiSound>& c) {
    c.field("sound", &UiSound::sound)
        .field("playOnEnable", &UiSound::playOnEnable)
        .method("Play", &UiSound::Play);
}

} // namespace game
