/*
 * Turns simple solids into flat-shaded triangle lists, kept separately for each material. A caller
 * first gets an index from material(), then passes it as `m` to the shape methods, which work out
 * corner points and hand them to triangle(). That one method computes the normals and appends to
 * the vertex lists. Shapes only append, so parts accumulate in the order they are called.
 */
#include "mesh_builder.h"

#include <cmath>

namespace models {

namespace {

Vec3 sub(Vec3 a, Vec3 b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
// Swapping the arguments flips the sign, so the order of a triangle's corners decides which way
// its normal points.
Vec3 cross(Vec3 a, Vec3 b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

int Mesh::material(const std::string& name, Vec3 color) {
    for (std::size_t i = 0; i < materials.size(); ++i)
        if (materials[i].name == name) return static_cast<int>(i);
    // The three vectors grow together, so one index serves them all. A name already present
    // returns above with its first colour kept and the new one ignored.
    materials.push_back({name, color});
    positions.emplace_back();
    normals.emplace_back();
    return static_cast<int>(materials.size() - 1);
}

// `m` is used unchecked and must come from material().
void Mesh::triangle(int m, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = cross(sub(b, a), sub(c, a));
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // `len` is twice the triangle's area: legs of 0.00001 and 0.00001 give 1e-10 and are dropped.
    // This also keeps the division below away from zero.
    if (len < 1e-9f) return;  // a degenerate sliver adds nothing a player sees
    for (float& v : n) v /= len;
    // All three corners get the same normal, which makes the face look flat; each triangle adds
    // nine floats to both lists.
    for (const Vec3& p : {a, b, c}) {
        positions[m].insert(positions[m].end(), p.begin(), p.end());
        normals[m].insert(normals[m].end(), n.begin(), n.end());
    }
}

void Mesh::box(int m, Vec3 c, Vec3 s) {
    const float x0 = c[0] - s[0] / 2, x1 = c[0] + s[0] / 2, y0 = c[1] - s[1] / 2,
                y1 = c[1] + s[1] / 2, z0 = c[2] - s[2] / 2, z1 = c[2] + s[2] / 2;
    // Corners must run in order around the face, since it is split along the a-cc diagonal.
    auto quad = [&](Vec3 a, Vec3 b, Vec3 cc, Vec3 d) {
        triangle(m, a, b, cc);
        triangle(m, a, cc, d);
    };
    quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
    quad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0});
    quad({x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1});
    quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0});
    quad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0});
    quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
}

void Mesh::cylinder(int m, Vec3 b, float h, float r0, float r1, int sides) {
    const float pi2 = 6.2831853f;
    const Vec3 top{b[0], b[1] + h, b[2]};
    for (int i = 0; i < sides; ++i) {
        // Neighbouring sides compute their shared corner from the same expression, so they meet
        // without a gap. With 8 sides the first spans 0 to about 0.785.
        const float a0 = pi2 * i / sides, a1 = pi2 * (i + 1) / sides;
        const Vec3 p0{b[0] + r0 * std::cos(a0), b[1], b[2] + r0 * std::sin(a0)};
        const Vec3 p1{b[0] + r0 * std::cos(a1), b[1], b[2] + r0 * std::sin(a1)};
        const Vec3 q0{b[0] + r1 * std::cos(a0), b[1] + h, b[2] + r1 * std::sin(a0)};
        const Vec3 q1{b[0] + r1 * std::cos(a1), b[1] + h, b[2] + r1 * std::sin(a1)};
        triangle(m, p0, q1, p1);
        // At r1 = 0, q0 and q1 are both the apex, so the triangle above already covers the side
        // and no top cap is needed.
        if (r1 > 0) triangle(m, p0, q0, q1);
        triangle(m, b, p0, p1);
        if (r1 > 0) triangle(m, top, q1, q0);
    }
}

void Mesh::sphere(int m, Vec3 c, Vec3 r, int bands, int sides) {
    const float pi = 3.14159265f;
    auto at = [&](int band, int side) -> Vec3 {
        const float t = pi * band / bands, a = 2 * pi * side / sides;
        return {c[0] + r[0] * std::sin(t) * std::cos(a), c[1] + r[1] * std::cos(t),
                c[2] + r[2] * std::sin(t) * std::sin(a)};
    };
    for (int b = 0; b < bands; ++b)
        for (int s = 0; s < sides; ++s) {
            // In band 0 the first two corners coincide at the top pole, and triangle() drops the
            // result.
            triangle(m, at(b, s), at(b, s + 1), at(b + 1, s + 1));
            triangle(m, at(b, s), at(b + 1, s + 1), at(b + 1, s));
        }
}

// Wound as the box is, counter-clockwise seen from outside: a face's normal comes from its
// winding, and one wound inside out is lit from behind and skipped when it faces the camera.
void Mesh::wedge(int m, Vec3 c, Vec3 s) {
    const float x0 = c[0] - s[0] / 2, x1 = c[0] + s[0] / 2, y0 = c[1] - s[1] / 2,
                y1 = c[1] + s[1] / 2, z0 = c[2] - s[2] / 2, z1 = c[2] + s[2] / 2;
    triangle(m, {x0, y0, z0}, {x1, y1, z1}, {x1, y0, z0});  // the slope
    triangle(m, {x0, y0, z0}, {x0, y1, z1}, {x1, y1, z1});
    triangle(m, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1});  // the high end
    triangle(m, {x0, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
    triangle(m, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1});  // the sides
    triangle(m, {x1, y0, z0}, {x1, y1, z1}, {x1, y0, z1});
    triangle(m, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1});  // underneath
    triangle(m, {x0, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
}

void Mesh::roof(int m, Vec3 c, Vec3 s) {
    // The ridge sits halfway along z: centre 0 and depth 4 put the eaves at -2 and 2.
    const float x0 = c[0] - s[0] / 2, x1 = c[0] + s[0] / 2, y0 = c[1] - s[1] / 2,
                y1 = c[1] + s[1] / 2, z0 = c[2] - s[2] / 2, z1 = c[2] + s[2] / 2, zm = c[2];
    triangle(m, {x0, y0, z0}, {x1, y0, z0}, {x1, y1, zm});
    triangle(m, {x0, y0, z0}, {x1, y1, zm}, {x0, y1, zm});
    triangle(m, {x0, y0, z1}, {x1, y1, zm}, {x1, y0, z1});
    triangle(m, {x0, y0, z1}, {x0, y1, zm}, {x1, y1, zm});
    triangle(m, {x0, y0, z0}, {x0, y1, zm}, {x0, y0, z1});
    triangle(m, {x1, y0, z0}, {x1, y0, z1}, {x1, y1, zm});
}

}  // namespace models
