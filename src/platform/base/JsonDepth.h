#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hp {

// Our files nest a handful of levels; a hostile one nested thousands deep would exhaust the
// stack of whatever walks it, so every loader refuses it before parsing.
constexpr int kMaxJsonDepth = 64;

// Where `text` first nests deeper than kMaxJsonDepth ("line 3, column 17"), or nothing.
// Strings and comments are skipped as the parser skips them.
std::optional<std::string> jsonTooDeep(std::string_view text);

} // namespace hp
