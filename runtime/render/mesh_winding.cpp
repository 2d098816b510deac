#include "runtime/render/mesh_winding.h"

#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

namespace bl {

namespace {

using Corner = std::array<long long, 3>;

// Corners computed two ways (a seam at a full turn, a pole) land a rounding error apart.
constexpr double kJoin = 1024.0;

Corner cornerAt(const float* p) {
    return {std::llround(p[0] * kJoin), std::llround(p[1] * kJoin), std::llround(p[2] * kJoin)};
}

// Which corners are joined by edges: the separate parts of a mesh.
struct Parts {
    std::vector<std::size_t> up;
    std::size_t root(std::size_t i) {
        while (up[i] != i) i = up[i] = up[up[i]];
        return i;
    }
    void join(std::size_t a, std::size_t b) { up[root(a)] = root(b); }
};

}  // namespace

Winding meshWinding(const std::vector<float>& vertices, std::size_t stride) {
    if (stride < 3) return Winding::Open;
    const std::size_t triangles = vertices.size() / (stride * 3);
    std::map<Corner, std::size_t> ids;
    // Each directed edge's count less its reverse's: all zero on closed, consistent surfaces.
    std::map<std::pair<std::size_t, std::size_t>, int> edges;
    std::vector<std::pair<std::size_t, double>>
        volumes;  // a corner of each kept triangle, its share
    Parts parts;
    for (std::size_t t = 0; t < triangles; ++t) {
        const float* v[3];
        std::size_t c[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = &vertices[(t * 3 + k) * stride];
            const auto [it, added] = ids.try_emplace(cornerAt(v[k]), ids.size());
            if (added) parts.up.push_back(it->second);
            c[k] = it->second;
        }
        if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) continue;
        for (int k = 0; k < 3; ++k) {
            const std::size_t a = c[k], b = c[(k + 1) % 3];
            if (a < b)
                ++edges[{a, b}];
            else
                --edges[{b, a}];
            parts.join(a, b);
        }
        // Six times the signed volume of the tetrahedron the triangle makes with the origin.
        const double ax = v[0][0], ay = v[0][1], az = v[0][2];
        const double bx = v[1][0], by = v[1][1], bz = v[1][2];
        const double cx = v[2][0], cy = v[2][1], cz = v[2][2];
        volumes.push_back(
            {c[0], ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx)});
    }
    if (volumes.empty()) return Winding::Open;
    for (const auto& [edge, balance] : edges)
        if (balance != 0) return Winding::Open;
    // Every part must wind the same way: a part turned inside out among others (a painted
    // stripe on a wedge built the other way round) would lose its near faces.
    std::map<std::size_t, double> byPart;
    for (const auto& [corner, share] : volumes) byPart[parts.root(corner)] += share;
    int outward = 0, inward = 0;
    for (const auto& [part, volume] : byPart) {
        // A closed part with no volume (a sheet drawn from both sides) has no outside.
        if (std::fabs(volume) < 1e-9) continue;
        ++(volume > 0 ? outward : inward);
    }
    if (outward > 0 && inward == 0) return Winding::Outward;
    if (inward > 0 && outward == 0) return Winding::Inward;
    return Winding::Open;
}

bool flatNormals(const std::vector<float>& vertices, std::size_t stride, std::size_t normalAt) {
    if (stride < normalAt + 3) return false;
    const std::size_t triangles = vertices.size() / (stride * 3);
    for (std::size_t t = 0; t < triangles; ++t) {
        const float* n = &vertices[t * 3 * stride + normalAt];
        for (std::size_t k = 1; k < 3; ++k)
            for (std::size_t i = 0; i < 3; ++i)
                if (n[k * stride + i] != n[i]) return false;
    }
    return triangles > 0;
}

}  // namespace bl
