/*
 * Scans JSON text once, without recursion, counting open brackets and tracking the line start so
 * that the first one nested too deep can be reported by position. Brackets inside strings and
 * comments do not count.
 */
#include "platform/base/JsonDepth.h"

namespace hp {

std::optional<std::string> jsonTooDeep(std::string_view text) {
    int depth = 0;
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        } else if (c == '"') {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i)
                if (text[i] == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
            ++i;
        } else if (c == '[' || c == '{') {
            // The 64th open level passes; the 65th is reported.
            if (++depth > kMaxJsonDepth)
                return "line " + std::to_string(line) + ", column " +
                       std::to_string(i - lineStart + 1);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

} // namespace hp
