/*
 * Turns a button's list of key names into the short text of its cap, then sizes and places that
 * cap by plain arithmetic. The order of the list decides which key is shown, and the device
 * decides which names count. No state is kept, so the functions can be called in any order, but
 * the placing needs a finished cap width, padding included.
 */
#include "platform/sdl/KeyCap.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace hp::sdl {

namespace {
constexpr std::pair<std::string_view, std::string_view> kWords[] = {
    {"Return", "Enter"},   {"Escape", "Esc"},     {"Space", "Space"},   {"Backspace", "⌫"},
    {"Tab", "Tab"},        {"Left", "←"},         {"Right", "→"},       {"Up", "↑"},
    {"Down", "↓"},         {"PadA", "A"},         {"PadB", "B"},        {"PadX", "X"},
    {"PadY", "Y"},         {"PadStart", "Start"}, {"PadBack", "Back"},  {"PadDpadLeft", "◀"},
    {"PadDpadRight", "▶"}, {"PadDpadUp", "▲"},    {"PadDpadDown", "▼"},
};
} // namespace

std::string keyCap(const std::vector<std::string>& keys, Input::Device device) {
    if (device == Input::Device::Touch) return {};
    const bool pad = device == Input::Device::Pad;
    for (const std::string& key : keys) {
        // Names beginning with "Pad" belong to the pad and all others to the keyboard. A pad name
        // that kWords lacks is passed over for the next key.
        if (key.starts_with("Pad") != pad) continue;
        for (auto [name, word] : kWords)
            if (key == name) return std::string(word);
        // Letters, digits and function keys read as they are named.
        if (!pad) return key;
    }
    return {};
}

} // namespace hp::sdl

namespace hp::sdl {

float keyCapWidth(float wordWidth) {
    return std::max(kKeyCapHeight, wordWidth + 2 * kKeyCapPadding);
}

Rect keyCapRect(const Rect& button, float capWidth, const Rect& canvas) {
    // A few pixels of the tag overlap the corner, to show whose key it is.
    constexpr float kOverlap = 10;
    Rect r{button.x - kOverlap, button.y + kOverlap - kKeyCapHeight, capWidth, kKeyCapHeight};
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // forbids. A cap wider than the canvas therefore starts at its left edge.
    r.x = std::clamp(r.x, canvas.x, std::max(canvas.x, canvas.x + canvas.w - r.w));
    r.y = std::clamp(r.y, canvas.y, std::max(canvas.y, canvas.y + canvas.h - r.h));
    return r;
}

} // namespace hp::sdl
