// The matrices the window draws with. They are built from the same numbers as Camera's pixel
// mapping (vertical field of view, the screen's aspect, the camera looking down its +z), so a
// point the camera maps to pixel (x, y) is drawn at pixel (x, y).
#pragma once

#include "platform/math.h"

namespace bl {

class Camera;

// Column-major, as GL reads it: m[column * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Mat4 operator*(const Mat4& o) const;
    Vector3 transformPoint(Vector3 p) const;  // with the divide by w
    static Mat4 translation(Vector3 t);
    static Mat4 rotation(Quaternion q);
    static Mat4 scale(Vector3 s);
};

// The 3 x 3 that carries normals of a model matrix (inverse transpose of its upper left),
// column-major. A degenerate (zero-scaled) matrix gives the identity.
void normalMatrix(const Mat4& model, float out[9]);

// World to clip space for the camera, with depth from its near to its far plane.
Mat4 viewProjection(const Camera& camera);

}  // namespace bl
