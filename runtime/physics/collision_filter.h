// Broadphase filter bits. Bullet's default bits keep kinematic bodies from pairing with static
// objects, so every object gets these instead; layers are checked by the queries themselves.
#pragma once

namespace bl {

constexpr int kGroupMoving = 1;  // dynamic and kinematic bodies, triggers riding with them
constexpr int kGroupStatic = 2;  // colliders without a rigidbody

// A body whose rigidbody has detectCollisions off pairs with nothing.
inline int filterGroup(bool moving, bool detect) {
    return !detect ? 0 : moving ? kGroupMoving : kGroupStatic;
}
inline int filterMask(bool moving, bool detect) {
    return !detect ? 0 : moving ? (kGroupMoving | kGroupStatic) : kGroupMoving;
}

}  // namespace bl
