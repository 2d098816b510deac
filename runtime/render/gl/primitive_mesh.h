// The shapes the scene is drawn with: a unit box (-0.5..0.5 on each axis), a sphere of
// diameter 1, as position + normal triangles, and a unit square for words in the world. Every
// renderer is a box or a sphere, stretched.
#pragma once

#include <vector>

#include "runtime/render/mesh_winding.h"
#include "runtime/render/primitive.h"

namespace bl {

// Eight floats a vertex (x, y, z, nx, ny, nz, u, v), three vertices a triangle: each box face
// holds the whole texture, the sphere wraps it once around. The box winds outwards, the sphere
// inwards (mesh_winding.h); the square is open and is drawn from both sides.
inline constexpr int kFloatsPerVertex = 8;
std::vector<float> primitiveVertices(Primitive p);

// The GL buffers of the shapes, made on a current context and freed on it.
class PrimitiveMeshes {
  public:
    PrimitiveMeshes();
    ~PrimitiveMeshes();
    PrimitiveMeshes(const PrimitiveMeshes&) = delete;
    PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;
    void draw(Primitive p) const;
    Winding winding(Primitive p) const { return winding_[static_cast<int>(p)]; }
    bool flat(Primitive p) const { return flat_[static_cast<int>(p)]; }

  private:
    unsigned vao_[kPrimitives] = {};
    unsigned vbo_[kPrimitives] = {};
    int count_[kPrimitives] = {};
    Winding winding_[kPrimitives] = {};
    bool flat_[kPrimitives] = {};
};

}  // namespace bl
