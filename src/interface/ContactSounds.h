#pragma once

#include "platform/objects/Registry.h"

#include <string>
#include <vector>

namespace game {

// Sounds for what the player touches, by the tag of the thing touched: a chime for a
// heart, an "ouch" for a creature. Two parallel lists, so a level sets its own table.
class ContactSounds final : public hp::Behaviour {
  public:
    std::vector<std::string> tags;
    std::vector<hp::SoundRef> sounds;

    void onTriggerEnter(hp::GameObject& other) override;

    static void describe(hp::ClassBuilder<ContactSounds>& c);
};

} // namespace game
