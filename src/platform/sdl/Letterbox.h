#pragma once

#include "platform/base/Math.h"

#include <algorithm>

namespace hp::sdl {

// The reference resolution fitted into the output, centred, with bars on the long sides.
struct Letterbox {
    float x = 0, y = 0, w = 0, h = 0; // the game's area in output pixels
    float scale = 1;                  // output pixels per reference pixel

    static Letterbox fit(int outputW, int outputH, int referenceW, int referenceH) {
        Letterbox b;
        b.scale = std::min(static_cast<float>(outputW) / static_cast<float>(referenceW),
                           static_cast<float>(outputH) / static_cast<float>(referenceH));
        b.w = static_cast<float>(referenceW) * b.scale;
        b.h = static_cast<float>(referenceH) * b.scale;
        b.x = (static_cast<float>(outputW) - b.w) * 0.5f;
        b.y = (static_cast<float>(outputH) - b.h) * 0.5f;
        return b;
    }

    Vec2 toReference(Vec2 output) const { return {(output.x - x) / scale, (output.y - y) / scale}; }
    Rect toOutput(const Rect& r) const {
        return {x + r.x * scale, y + r.y * scale, r.w * scale, r.h * scale};
    }
};

} // namespace hp::sdl
