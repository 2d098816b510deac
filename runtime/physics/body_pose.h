// World poses of bodies and colliders as Bullet transforms; false for a non-finite pose, which
// must never reach Bullet.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/physics.h"
#include "runtime/physics/bullet_convert.h"

namespace bl {

// The seven values in one test, as isFinite in bullet_convert.h does it: every body and moved
// collider passes here each step.
inline bool isFinitePose(Vector3 p, Quaternion q) {
    return p.x * 0.0f + p.y * 0.0f + p.z * 0.0f + q.x * 0.0f + q.y * 0.0f + q.z * 0.0f +
               q.w * 0.0f ==
           0.0f;
}

inline bool frameOf(const Transform& t, btTransform& out) {
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    if (!isFinitePose(p, q)) return false;
    out = toBt(p, q);
    return true;
}

inline bool colliderFrame(const Collider& c, btTransform& out) {
    const Transform& t = c.transform();
    const Vector3 p = t.TransformPoint(c.center());
    const Quaternion q = t.rotation();
    if (!isFinitePose(p, q)) return false;
    out = toBt(p, q);
    return true;
}

inline bool sameTransform(const btTransform& a, const btTransform& b) {
    constexpr float eps = 1e-5f;
    return (a.getOrigin() - b.getOrigin()).length2() < eps * eps &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < eps;
}

}  // namespace bl
