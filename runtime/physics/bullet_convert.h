// Conversions between the game's maths types and Bullet's. Both use the same quaternion and
// cross-product formulas, so values map component for component.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/math.h"

namespace bl {

inline btVector3 toBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform toBt(Vector3 p, Quaternion q) {
    return btTransform(toBt(q), toBt(p));
}

inline bool isFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// A pose as its origin and the rotation its basis gives (getRotation, worked out by the caller).
inline bool isFinite(const btVector3& o, const btQuaternion& q) {
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) &&
           std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}

}  // namespace bl
