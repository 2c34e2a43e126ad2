#pragma once

#include "platform/Input.h"

#include <string>
#include <vector>

namespace hp::sdl {

// What a button's key cap says for the device in hand: the first of the button's keys
// that the keyboard (or the pad) has, in the words printed on it ("Enter", "Esc", "R",
// "A", "Start"); empty for touch or when the button has no key of that device.
std::string keyCap(const std::vector<std::string>& keys, Input::Device device);

} // namespace hp::sdl
