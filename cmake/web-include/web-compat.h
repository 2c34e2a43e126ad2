// Included first in every file of the web build: what the web's standard library (the
// libc++ of Debian's emscripten 3.1.6) lacks of C++20 and the game uses.
#pragma once
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std::ranges {
template <class Range, class Pred> constexpr bool any_of(Range&& range, Pred pred) {
    return std::any_of(std::begin(range), std::end(range), std::ref(pred));
}
} // namespace std::ranges

namespace std {
template <class T>
requires std::is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(std::size_t n) {
    return unique_ptr<T>(new std::remove_extent_t<T>[n]);
}
template <class T>
requires(!std::is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() {
    return unique_ptr<T>(new T);
}

// The shortest fixed-point text that reads back as the same float.
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    if (format != chars_format::fixed) return {last, errc::invalid_argument};
    for (int precision = 0; precision <= 60; ++precision) {
        char text[128];
        const int n =
            std::snprintf(text, sizeof text, "%.*f", precision, static_cast<double>(value));
        if (n < 0 || n >= static_cast<int>(sizeof text)) break;
        if (std::strtof(text, nullptr) != value && precision < 60) continue;
        if (n > last - first) return {last, errc::value_too_large};
        return {std::copy(text, text + n, first), errc{}};
    }
    return {last, errc::value_too_large};
}

// The shortest text that reads back as the same value.
template <class F>
requires std::is_floating_point_v<F> to_chars_result to_chars(char* first, char* last, F value) {
    for (int precision = 1; precision <= 17; ++precision) {
        char text[64];
        const int n =
            std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (n < 0 || n >= static_cast<int>(sizeof text)) break;
        if (static_cast<F>(std::strtod(text, nullptr)) != value && precision < 17) continue;
        if (n > last - first) return {last, errc::value_too_large};
        return {std::copy(text, text + n, first), errc{}};
    }
    return {last, errc::value_too_large};
}
} // namespace std
#endif
