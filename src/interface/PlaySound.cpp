/*
 * Routes a sound to the giving object's own audio source or, where it has none, to the audio
 * service reached through its scene's engine.
 */
#include "interface/PlaySound.h"

#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace game {

void playSound(hp::GameObject& from, const hp::SoundRef& sound) {
    if (!sound) return;
    if (hp::AudioSource* source = from.audio())
        source->play(sound);
    else
        from.scene().engine().services().audio().play(sound.name, 1.0f);
}

} // namespace game
