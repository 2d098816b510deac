// A small RGBA canvas that draws anti-aliased shapes from signed distances, so every picture
// the game ships can be made again from code, byte for byte, without an artist's files.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mt {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba rgb(int hex, float a = 1.0f) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}
inline Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
inline Rgba scaled(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// Signed distance in pixels: negative inside the shape.
using Shape = std::function<float(float x, float y)>;

inline Shape circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
inline Shape ring(float cx, float cy, float r, float width) {
    return
        [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width * 0.5f; };
}
// Axis-aligned box from (x0, y0) to (x1, y1) with rounded corners of radius `round`.
inline Shape box(float x0, float y0, float x1, float y1, float round = 0.0f) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - round, hy = (y1 - y0) * 0.5f - round;
    return [=](float x, float y) {
        const float dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
        const float out = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        return out + std::min(std::max(dx, dy), 0.0f) - round;
    };
}
// A segment of thickness `width` with round ends.
inline Shape segment(float ax, float ay, float bx, float by, float width) {
    return [=](float x, float y) {
        const float px = x - ax, py = y - ay, ex = bx - ax, ey = by - ay;
        const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        return std::hypot(px - ex * t, py - ey * t) - width * 0.5f;
    };
}
// A convex polygon, points in either winding.
inline Shape polygon(std::vector<std::pair<float, float>> pts) {
    return [pts](float x, float y) {
        float d = -1e9f;
        const std::size_t n = pts.size();
        float area = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            const auto [ax, ay] = pts[i];
            const auto [bx, by] = pts[(i + 1) % n];
            area += ax * by - bx * ay;
        }
        const float sign = area > 0.0f ? 1.0f : -1.0f;
        for (std::size_t i = 0; i < n; ++i) {
            const auto [ax, ay] = pts[i];
            const auto [bx, by] = pts[(i + 1) % n];
            const float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
            // Outward normal of edge i.
            const float nx = sign * ey / len, ny = -sign * ex / len;
            d = std::max(d, (x - ax) * nx + (y - ay) * ny);
        }
        return d;
    };
}
inline Shape unite(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
inline Shape cut(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
inline Shape intersect(Shape a, Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, Rgba{0, 0, 0, 0}) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Every pixel from a function of its centre (x right, y down, in pixels).
    void paint(const std::function<Rgba(float, float)>& f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) over(x, y, f(x + 0.5f, y + 0.5f), 1.0f);
    }
    // A shape in one colour, or in a colour that varies across it.
    void fill(const Shape& s, Rgba c) {
        fill(s, [c](float, float) { return c; });
    }
    void fill(const Shape& s, const std::function<Rgba(float, float)>& f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const float cx = x + 0.5f, cy = y + 0.5f;
                const float cover = std::clamp(0.5f - s(cx, cy), 0.0f, 1.0f);
                if (cover > 0.0f) over(x, y, f(cx, cy), cover);
            }
    }
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        out.reserve(px_.size() * 4);
        for (const Rgba& p : px_) {
            const float a = std::clamp(p.a, 0.0f, 1.0f);
            // Stored straight (not premultiplied), as PNG readers expect.
            const float k = a > 0.0f ? 1.0f / a : 0.0f;
            for (float v : {p.r * k, p.g * k, p.b * k, a})
                out.push_back(
                    static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
        }
        return out;
    }

  private:
    // Premultiplied "over".
    void over(int x, int y, Rgba c, float cover) {
        Rgba& d = px_[static_cast<std::size_t>(y) * w_ + x];
        const float a = std::clamp(c.a * cover, 0.0f, 1.0f);
        d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a),
             a + d.a * (1 - a)};
    }
    int w_, h_;
    std::vector<Rgba> px_{};
};

// A repeatable value in [0, 1) for integer coordinates, for grain and sparkle.
inline float hash01(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

}  // namespace mt
