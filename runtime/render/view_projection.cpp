/*
 * Builds the column-major matrices that place models, carry their normals and project the world
 * for a camera. The factories start from the identity and fill in their own cells, and the product
 * joins them with the right-hand factor applied first. viewProjection uses them for the camera's
 * view and puts a perspective matrix in front.
 */
#include "runtime/render/view_projection.h"

#include <cmath>

#include "platform/camera.h"

namespace bl {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Vector3 Mat4::transformPoint(Vector3 p) const {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    // Products of the factories below keep w at 1; under viewProjection w is the depth, so p must
    // not lie at depth 0.
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return {x / w, y / w, z / w};
}

Mat4 Mat4::translation(Vector3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::rotation(Quaternion q) {
    // Columns are the images of the unit axes, so this agrees with Quaternion * Vector3.
    const Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    return r;
}

Mat4 Mat4::scale(Vector3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

void normalMatrix(const Mat4& model, float out[9]) {
    // a[row][col] of the upper-left 3 x 3.
    float a[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a[r][c] = model.m[c * 4 + r];
    float cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Wrapping the indices round builds the cofactor's sign in: for r = 0, c = 1 the next
            // line gives a12 * a20 - a10 * a22, already negated.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1];
        }
    const float det = a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2];
    // NaN compares false with the threshold, so the isfinite test is what catches it.
    if (std::fabs(det) < 1e-12f || !std::isfinite(det)) {
        const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (int i = 0; i < 9; ++i) out[i] = id[i];
        return;
    }
    // inverse = adjugate / det = cofactorᵀ / det, so its transpose is cofactor / det.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[c * 3 + r] = cof[r][c] / det;
}

Mat4 viewProjection(const Camera& camera) {
    const Transform& t = camera.transform();
    const Quaternion inv = t.rotation().normalized().inverse();
    // Moves the camera to the origin first, then undoes its turn; swapped, the offset would be
    // taken along the wrong axes.
    const Mat4 view = Mat4::rotation(inv) * Mat4::translation(-t.position());
    const float th = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float n = camera.nearClipPlane, f = camera.farClipPlane;
    Mat4 proj;
    proj.m[0] = 1.0f / (th * camera.aspect());
    proj.m[5] = 1.0f / th;
    // Camera space looks down +z: w is the depth itself, and near..far maps to -1..1.
    proj.m[10] = (f + n) / (f - n);
    proj.m[11] = 1.0f;
    // With near 1 and far 3, m[10] is 2 and this is -3: depth 1 gives (2 - 3) / 1 = -1 and depth 3
    // gives (6 - 3) / 3 = 1.
    proj.m[14] = -2.0f * f * n / (f - n);
    // Clears the identity's 1, which would otherwise add 1 to the depth in w.
    proj.m[15] = 0.0f;
    return proj * view;
}

}  // namespace bl
