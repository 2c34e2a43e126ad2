#pragma once

#include "platform/base/Refs.h"

namespace hp {
class GameObject;
}

namespace game {

// Plays a sound from an object: an audio source on it carries its volume; without one the
// sound plays at full. An empty sound plays nothing.
void playSound(hp::GameObject& from, const hp::SoundRef& sound);

} // namespace game
