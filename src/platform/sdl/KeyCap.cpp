/*
 * Picks the first of a button's keys that belongs to the device in hand and translates its name
 * through kWords into the word to show.
 */
#include "platform/sdl/KeyCap.h"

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
        // Only keys of the device in hand pass: of "PadA" and "R", a pad shows "A" and a keyboard
        // "R".
        if (key.starts_with("Pad") != pad) continue;
        // A pad button missing from the table is passed over for the next one.
        for (auto [name, word] : kWords)
            if (key == name) return std::string(word);
        // Letters, digits and function keys read as they are named.
        if (!pad) return key;
    }
    return {};
}

} // namespace hp::sdl
