#pragma once

#include <cstdint>
#include <random>

namespace hp {

// The one seedable generator. mt19937 is fully specified by the standard, and the range
// mapping is our own, so a seed gives the same draws on every compiler and build.
class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t seed) { engine_.seed(seed); }

    // An integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
        return static_cast<int>(min + static_cast<std::int64_t>((engine_() * span) >> 32));
    }

    // A float in [min, max), for cosmetic use.
    float range(float min, float max) {
        return min + (max - min) * static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
    }

  private:
    std::mt19937 engine_;
};

} // namespace hp
