/*
 * Steps along the road for each scenery row and sets one piece on either side, drawing its place,
 * size and turn from a stream seeded by the row, so equal arguments give equal layouts.
 */
#include "runtime/render/scenery_layout.h"

#include <cstdint>

namespace bl {

namespace {

// splitmix64: a small, well-mixed stream from one seed.
struct Stream {
    std::uint64_t s;
    float next() {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including
        // 1.
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
};

}  // namespace

std::vector<SceneryPiece> layScenery(const Theme& theme, Vector3 origin, float fromZ, float toZ) {
    std::vector<SceneryPiece> out;
    for (const SceneryRow& row : theme.scenery) {
        Stream rng{static_cast<std::uint64_t>(row.seed) * 7919u + 17u};
        // The row's spacing must be above 0 for z to advance.
        for (float z = fromZ; z <= toZ; z += row.every)
            for (int side = -1; side <= 1; side += 2) {
                // A piece takes four draws in this order; moving or adding one changes the later
                // pieces of the row.
                const float across = row.nearSide + (row.farSide - row.nearSide) * rng.next();
                // Shifts by at most 0.3 of the spacing: with every = 10, up to 3 either way.
                const float along = z + (rng.next() - 0.5f) * row.every * 0.6f;
                const float scale = row.scaleMin + (row.scaleMax - row.scaleMin) * rng.next();
                const float yaw = 360.0f * rng.next();
                SceneryPiece p;
                p.model = &row.model;
                p.position = origin + Vector3{side * across, 0.0f, along};
                p.scale = scale;
                p.paint = row.color;
                p.transform = Mat4::translation(p.position) *
                              Mat4::rotation(Quaternion::Euler(0, yaw, 0)) *
                              Mat4::scale({scale, scale, scale});
                out.push_back(p);
            }
    }
    return out;
}

}  // namespace bl
