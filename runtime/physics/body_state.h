// The runtime side of colliders and rigidbodies: what the physics world keeps per component
// and the snapshot of the fields it last applied, so a change made by a behaviour is noticed
// at the next step without the component having to announce it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics.h"

namespace bl {

class PhysicsWorld;
struct RigidbodyState;

// Bullet user index of a collision object: says what its user pointer is.
enum BodyTag : int { kTagCollider = 1, kTagRigidbody = 2 };

// What a collider's shape was built from; any difference means a rebuild.
struct ShapeKey {
    ColliderShape shape = ColliderShape::Box;
    Vector3 dims;  // box size, or (radius, height, direction) for round shapes
    Vector3 center;
    Vector3 scale;  // lossy scale of the collider's object
    bool isTrigger = false;
    float friction = 0.6f;
    bool operator==(const ShapeKey&) const = default;
};

// Both records come and go with every spawned shot or shard: their storage is recycled.
// A collider's record watches its transform: a move puts it on the world's list to sync.
struct ColliderBody final : TransformWatcher {
    static void* operator new(std::size_t bytes) { return detail::takeStorage(bytes); }
    static void operator delete(void* at, std::size_t bytes) noexcept {
        detail::giveStorage(at, bytes);
    }
    ColliderBody() = default;
    ColliderBody(const ColliderBody&) = delete;
    ColliderBody& operator=(const ColliderBody&) = delete;
    void transformMoved(bool reshaped) override;

    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's object's
    PhysicsWorld* world = nullptr;
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    // A collision object of its own: static colliders and triggers (a trigger riding with a
    // rigidbody follows it). Solid colliders of a rigidbody are part of its body instead.
    std::unique_ptr<btCollisionObject> object;
    RigidbodyState* rider = nullptr;                       // the enabled rigidbody it moves with
    btTransform localToBody = btTransform::getIdentity();  // relative to the body's object
    std::uint32_t stamp = 0;                               // transform stamp last read
    int childIndex = -1;                                   // index in the body's compound shape
    std::uint64_t order = 0;  // when it joined the world: the order every sync takes them in
    bool listed = false;      // on the world's list to sync
    // A scale or parent change has reached it since the last sync: only then can its lossy
    // scale differ from the one its shape was built at.
    bool reshaped = false;
    bool needsBuild = true;
    bool reportedBadPose = false;
};

struct RigidbodyState {
    static void* operator new(std::size_t bytes) { return detail::takeStorage(bytes); }
    static void operator delete(void* at, std::size_t bytes) noexcept {
        detail::giveStorage(at, bytes);
    }
    Rigidbody* rigidbody = nullptr;
    PhysicsWorld* world = nullptr;
    bool active = false;  // enabled on an active object: simulated
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> ownShape;  // compound or empty shape, when not borrowed
    RecycledVector<ColliderBody*> solids;        // by collider serial
    RecycledVector<ColliderBody*> triggers;
    btTransform bodyFromObject = btTransform::getIdentity();  // offset of a single collider
    bool offsetFree = true;  // bodyFromObject is the identity: the body sits on its object
    // Its inverse, taken once a build rather than at every step's read-back.
    btTransform objectFromBody = btTransform::getIdentity();
    std::uint32_t stamp = 0;
    bool needsBuild = true;
    bool reportedBadPose = false;

    // The fields last applied to Bullet.
    float mass = 0, drag = -1, angularDrag = -1;
    bool useGravity = true, isKinematic = false, detectCollisions = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // What code asked for before a body existed, applied when it is built.
    Vector3 velocity, angularVelocity;
    // Continuous forces for the next step; Bullet clears its own after each step.
    Vector3 force, acceleration;
    Vector3 stepVelocity;  // linear velocity as the last step began
};

// Private members of the components, for the runtime only.
struct ColliderAccess {
    static ColliderBody*& body(Collider& c) { return c.body_; }
};
struct RigidbodyAccess {
    static RigidbodyState*& state(Rigidbody& r) { return r.state_; }
    static const RigidbodyState* state(const Rigidbody& r) { return r.state_; }
    static std::vector<std::string>& constraintNames(Rigidbody& r) { return r.constraintNames_; }
};

}  // namespace bl
