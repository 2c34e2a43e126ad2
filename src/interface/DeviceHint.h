#pragma once

#include "platform/objects/Registry.h"

#include <string>
#include <vector>

namespace game {

// A label (or a button's caption) that speaks of the device in hand: its own text for a
// finger or mouse, for the keyboard and for a gamepad, switched as soon as the player
// uses another. An empty text hides the label for that device.
class DeviceHint final : public hp::Behaviour {
  public:
    std::string touch, keys, pad;
    // When given, each text is a phrase these fill in ("%s"), translated word by word.
    std::vector<std::string> words;

    void start() override { show(); }
    void update() override { show(); }

    static void describe(hp::ClassBuilder<DeviceHint>& c);

  private:
    void show();
};

} // namespace game
