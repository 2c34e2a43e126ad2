#pragma once

#include "platform/objects/Registry.h"

namespace game {

// A sound for the interface: a button's click (its calls include UiSound.Play), or a
// panel's own sound when it appears (the level end, the game over).
class UiSound final : public hp::Behaviour {
  public:
    hp::SoundRef sound;
    bool playOnEnable = false;

    void onEnable() override;
    void Play();

    static void describe(hp::ClassBuilder<UiSound>& c);
};

} // namespace game
