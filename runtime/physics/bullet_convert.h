// Conversions between the game's maths types and Bullet's. Both use the same quaternion and
// cross-product formulas, so values map component for component.
#pragma once

#include <btBulletDynamicsCommon.h>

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

// A finite value times zero is a zero, an infinity or a NaN times zero is a NaN, and a sum
// with a NaN in it is a NaN: one comparison tests them all, where a test per component costs
// a branch each on every body of every step.
inline bool isFinite(const btVector3& v) {
    return v.x() * 0.0f + v.y() * 0.0f + v.z() * 0.0f == 0.0f;
}

// A pose as its origin and the rotation its basis gives (getRotation, worked out by the caller).
inline bool isFinite(const btVector3& o, const btQuaternion& q) {
    return o.x() * 0.0f + o.y() * 0.0f + o.z() * 0.0f + q.x() * 0.0f + q.y() * 0.0f + q.z() * 0.0f +
               q.w() * 0.0f ==
           0.0f;
}

}  // namespace bl
