#pragma once

#include "platform/base/Math.h"
#include "platform/world/Input.h"

#include <string>
#include <vector>

namespace hp::sdl {

// What a button's key cap says for the device in hand: the first of the button's keys
// that the keyboard (or the pad) has, in the words printed on it ("Enter", "Esc", "R",
// "A", "Start"); empty for touch or when the button has no key of that device.
std::string keyCap(const std::vector<std::string>& keys, Input::Device device);

// The cap's size in reference pixels: one key tall, as wide as its word needs.
inline constexpr float kKeyCapHeight = 32, kKeyCapFont = 22, kKeyCapPadding = 8;
float keyCapWidth(float wordWidth);

// Where the cap sits, in reference pixels: a tag pinned over the button's top-left corner,
// mostly outside it, so it never covers the button's own words; kept inside `canvas`.
Rect keyCapRect(const Rect& button, float capWidth, const Rect& canvas);

} // namespace hp::sdl
