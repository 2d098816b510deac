// Pictures of the places levels are set in. Their themes tint them, so they are near white:
// a grain that reads as grass, sand or snow in the theme's ground colour.
#pragma once

#include <cstdint>

#include "canvas.h"

namespace mt {

inline float placesHash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

inline Canvas groundGrain() {
    Canvas c(256, 256);
    c.paint([](float x, float y) {
        const float fine = placesHash(static_cast<int>(x) / 4, static_cast<int>(y) / 4, 11);
        const float coarse = placesHash(static_cast<int>(x) / 32, static_cast<int>(y) / 32, 12);
        const float k = 0.78f + 0.14f * fine + 0.08f * coarse;
        return Rgba{k, k, k, 1.0f};
    });
    return c;
}

}  // namespace mt
