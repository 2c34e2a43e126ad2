#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

namespace hp {

// Numbers from data: only values that a float or an int can hold count as numbers.
inline bool isFloat(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= 1e30;
}
inline float asFloat(const nlohmann::json& v) {
    return static_cast<float>(v.get<double>());
}
inline bool isInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= 2147483647u;
    return v.is_number_integer() && v.get<std::int64_t>() >= -2147483647 - 1 &&
           v.get<std::int64_t>() <= 2147483647;
}

} // namespace hp
