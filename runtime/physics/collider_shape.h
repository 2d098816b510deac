// Bullet shapes built from a collider's fields and its object's scale.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "runtime/physics/body_state.h"

namespace bl {

// What the collider's shape is built from now.
ShapeKey keyOf(const Collider& c, Vector3 scale);
// The fields a collider's shape was built from are unchanged (its scale aside).
bool sameFields(const Collider& c, const ShapeKey& k);
std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& k);
// The radius of the largest sphere inside the shape: what continuous collision sweeps.
float innerRadius(const ShapeKey& k);

}  // namespace bl
