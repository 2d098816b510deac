/*
 * Generates the vertices of the built-in shapes and keeps each in its own GL vertex array. The
 * constructor builds every shape once, and records its vertex count, winding and flatness from the
 * same data it uploads. draw() then only binds and draws, so the program, uniforms and textures
 * must already be set by the caller.
 */
#include "runtime/render/gl/primitive_mesh.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/math.h"

namespace bl {

namespace {

void vertex(std::vector<float>& out, Vector3 p, Vector3 n, float u, float v) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

std::vector<float> box() {
    std::vector<float> v;
    // Each face: its normal and two in-plane axes chosen so (a, b, n) is a left-handed frame.
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const Vector3& n : normals) {
        // The first axis must not be parallel to the normal, or the cross product below would be
        // zero: top and bottom faces take x, the others y.
        Vector3 a = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        Vector3 b = Vector3::Cross(n, a);
        Vector3 c = n * 0.5f;
        // For the +x face, a is +y and b is +z, so p00 is (0.5, -0.5, -0.5) and p11 is (0.5, 0.5,
        // 0.5).
        Vector3 p00 = c - a * 0.5f - b * 0.5f, p10 = c + a * 0.5f - b * 0.5f;
        Vector3 p11 = c + a * 0.5f + b * 0.5f, p01 = c - a * 0.5f + b * 0.5f;
        // Listed in the same order as the corners in the loop below; reordering one alone would
        // skew the picture.
        const float uv[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        int k = 0;
        for (Vector3 p : {p00, p10, p11, p00, p11, p01}) {
            vertex(v, p, n, uv[k][0], uv[k][1]);
            ++k;
        }
    }
    return v;
}

std::vector<float> sphere() {
    std::vector<float> v;
    // Makes 12 * 18 * 6 = 1296 vertices.
    constexpr int kRings = 12, kSegments = 18;
    auto at = [](int ring, int seg) {
        // Ring 0 is the top pole and ring 12 the bottom one.
        const float theta = Mathf::PI * static_cast<float>(ring) / kRings;
        const float phi = 2.0f * Mathf::PI * static_cast<float>(seg) / kSegments;
        return Vector3{std::sin(theta) * std::cos(phi), std::cos(theta),
                       std::sin(theta) * std::sin(phi)};
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // Two triangles a cell. At each pole one of them has two corners on the same point and
            // covers no area.
            const int ring[6] = {r, r + 1, r + 1, r, r + 1, r},
                      seg[6] = {s, s, s + 1, s, s + 1, s + 1};
            for (int k = 0; k < 6; ++k) {
                const Vector3 n = at(ring[k], seg[k]);
                // On a sphere of radius 1 the point is its own normal, so halving it gives the
                // position. The last column ends at u = 18 / 18 = 1 instead of going back to 0,
                // which would squeeze the whole texture backwards into that strip.
                vertex(v, n * 0.5f, n, static_cast<float>(seg[k]) / kSegments,
                       1.0f - static_cast<float>(ring[k]) / kRings);
            }
        }
    return v;
}

// A unit square in the xy plane facing -z (towards a camera behind it), with the picture's
// top row (v = 0, as pictures are uploaded top row first) at +y so words read upright.
std::vector<float> quad() {
    std::vector<float> v;
    // Both triangles share this normal, and the corners run the same way round in each.
    const Vector3 n{0, 0, -1};
    vertex(v, {-0.5f, -0.5f, 0}, n, 0, 1);
    vertex(v, {0.5f, -0.5f, 0}, n, 1, 1);
    vertex(v, {0.5f, 0.5f, 0}, n, 1, 0);
    vertex(v, {-0.5f, -0.5f, 0}, n, 0, 1);
    vertex(v, {0.5f, 0.5f, 0}, n, 1, 0);
    vertex(v, {-0.5f, 0.5f, 0}, n, 0, 0);
    return v;
}

}  // namespace

std::vector<float> primitiveVertices(Primitive p) {
    switch (p) {
        case Primitive::Box:
            return box();
        case Primitive::Sphere:
            return sphere();
        case Primitive::Quad:
            return quad();
    }
    return {};
}

PrimitiveMeshes::PrimitiveMeshes() {
    glGenVertexArrays(kPrimitives, vao_);
    glGenBuffers(kPrimitives, vbo_);
    // The enum's value is the array index, so the primitives must be numbered from 0 to
    // kPrimitives - 1.
    for (int i = 0; i < kPrimitives; ++i) {
        const std::vector<float> data = primitiveVertices(static_cast<Primitive>(i));
        // Counts vertices, not floats: the box has 288 floats and 36 vertices.
        count_[i] = static_cast<int>(data.size() / kFloatsPerVertex);
        winding_[i] = meshWinding(data, kFloatsPerVertex);
        flat_[i] = flatNormals(data, kFloatsPerVertex, 3);
        glBindVertexArray(vao_[i]);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_[i]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                     data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
        // The offsets follow the order vertex() writes: position at float 0, normal at 3, texture
        // coordinates at 6.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
    }
    glBindVertexArray(0);
}

// Must run while the GL context is still current.
PrimitiveMeshes::~PrimitiveMeshes() {
    glDeleteBuffers(kPrimitives, vbo_);
    glDeleteVertexArrays(kPrimitives, vao_);
}

// Leaves the shape's vertex array bound afterwards.
void PrimitiveMeshes::draw(Primitive p) const {
    const int i = static_cast<int>(p);
    glBindVertexArray(vao_[i]);
    glDrawArrays(GL_TRIANGLES, 0, count_[i]);
}

}  // namespace bl
