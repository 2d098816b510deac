// The built-in shapes every renderer is drawn as: a unit box, a sphere of diameter 1 and a
// unit square for words in the world. What to draw names them without GL; the GL meshes
// (render/gl/primitive_mesh.h) hold their buffers.
#pragma once

namespace bl {

enum class Primitive { Box, Sphere, Quad };
inline constexpr int kPrimitives = 3;

}  // namespace bl
