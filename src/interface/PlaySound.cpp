/*
 * Sends a sound to the object's audio source, or failing that to the audio service, reached
 * through the object's scene so that a free function suffices.
 */
#include "interface/PlaySound.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

namespace game {

void playSound(hp::GameObject& from, const hp::SoundRef& sound) {
    if (!sound) return;
    if (hp::AudioSource* source = from.audio())
        source->play(sound);
    else
        from.scene().engine().services().audio().play(sound.name, 1.0f);
}

} // namespace game
