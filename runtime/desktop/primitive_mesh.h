// The two shapes the scene is drawn with: a unit box (-0.5..0.5 on each axis) and a sphere of
// diameter 1, as position + normal triangles. Every renderer is one of them, stretched.
#pragma once

#include <vector>

namespace bl {

enum class Primitive { Box, Sphere };

// Eight floats a vertex (x, y, z, nx, ny, nz, u, v), three vertices a triangle: each box face
// holds the whole texture, the sphere wraps it once around. The renderer draws both sides, so
// the winding does not matter.
inline constexpr int kFloatsPerVertex = 8;
std::vector<float> primitiveVertices(Primitive p);

// The GL buffers of both shapes, made on a current context and freed on it.
class PrimitiveMeshes {
public:
    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;
    void draw(Primitive p) const;

private:
    unsigned vao_[2] = {0, 0};
    unsigned vbo_[2] = {0, 0};
    int count_[2] = {0, 0};
};

}  // namespace bl
