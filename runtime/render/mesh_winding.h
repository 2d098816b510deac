// Which way a triangle list's faces turn, so the renderer can skip the faces turned away from
// the camera where that leaves the picture as it was.
//
// A list is Outward when its surface is closed (after joining corners closer than about a
// thousandth of a unit, every edge is walked as often one way as the other, as on boxes that
// touch or overlap) and the triangles of every separate part wind so that (b - a) x (c - a)
// points out of the volume it encloses; Inward when closed and every part is wound the other
// way; Open otherwise (a flat square, a sail, a shape with a hole, faces wound out of turn,
// parts wound both ways), whose back faces can be the faces a player sees. Triangles
// two of whose corners join are left out: they cover nothing.
#pragma once

#include <cstddef>
#include <vector>

namespace bl {

enum class Winding { Open, Outward, Inward };

// `vertices` holds `stride` floats a vertex, the position first, three vertices a triangle.
Winding meshWinding(const std::vector<float>& vertices, std::size_t stride);

// True when the three normals of every triangle are the same (the normal `normalAt` floats
// into each vertex): such a face has one light all over, worked out at its corners. False for
// a list with no triangles or no room for a normal.
bool flatNormals(const std::vector<float>& vertices, std::size_t stride, std::size_t normalAt);

}  // namespace bl
