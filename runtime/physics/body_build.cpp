// Building and rebuilding the Bullet objects of colliders and rigidbodies.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "runtime/physics/body_pose.h"
#include "runtime/physics/body_state.h"
#include "runtime/physics/bullet_convert.h"
#include "runtime/physics/collider_shape.h"
#include "runtime/physics/collision_filter.h"
#include "runtime/physics/physics_world.h"

namespace bl {

namespace {
// Turns collider and rigidbody components into Bullet objects and takes them out again. A static
// collider or a trigger gets a collision object of its own, while a rigidbody's solid colliders
// are merged into one body by buildBody. buildCollider files the collider with its rigidbody and
// marks that body for rebuilding. Bullet holds raw pointers to shapes and objects, so each
// teardown unhooks the user of a shape before the shape is freed. Velocity survives a rebuild
// because removeBody saves it in the RigidbodyState and buildBody gives it back.
constexpr float kSleepLinear = 0.05f;   // units per second
constexpr float kSleepAngular = 0.05f;  // radians per second
// Bullet multiplies the two sides' friction, so each side gives the square root of its own:
// a pair slides with the geometric mean of the two. No bounce anywhere.
float bulletFriction(float friction) {
    // Sides of 0.36 and 1.0 give 0.6 and 1.0, and Bullet's product is 0.6. The clamp keeps a
    // negative friction from becoming a NaN.
    return std::sqrt(std::max(friction, 0.0f));
}

// Bullet multiplies linear motion by this per axis, so FreezePositionY alone gives (1, 0, 1).
btVector3 linearFactor(RigidbodyConstraints c) {
    auto f = [c](RigidbodyConstraints bit) { return any(c & bit) ? 0.0f : 1.0f; };
    return {f(RigidbodyConstraints::FreezePositionX), f(RigidbodyConstraints::FreezePositionY),
            f(RigidbodyConstraints::FreezePositionZ)};
}
btVector3 angularFactor(RigidbodyConstraints c) {
    auto f = [c](RigidbodyConstraints bit) { return any(c & bit) ? 0.0f : 1.0f; };
    return {f(RigidbodyConstraints::FreezeRotationX), f(RigidbodyConstraints::FreezeRotationY),
            f(RigidbodyConstraints::FreezeRotationZ)};
}

// Bullet damps by (1 - d)^dt; drag here is 1 / (1 + drag * dt) per step.
float bulletDamping(float drag, float dt) {
    // Written as negated comparisons so that a NaN also lands here; a zero dt would divide by zero
    // below.
    if (!(drag > 0.0f) || !std::isfinite(drag) || !(dt > 0.0f)) return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, d is 1 - 1.02^-50,
    // about 0.63, and each step then keeps 1 / 1.02 of the velocity. The result holds for this dt
    // alone.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

void PhysicsWorld::removeColliderObject(ColliderBody& cb) {
    // A solid collider that is part of a body has no object of its own, so there is nothing to
    // remove.
    if (!cb.object) return;
    dynamics_->removeCollisionObject(cb.object.get());
    cb.object.reset();
}

// Takes the collider out of both lists, since its trigger flag may have changed since it was
// filed, then rebuilds the body at once from the solids that remain.
void PhysicsWorld::detachFromRider(ColliderBody& cb) {
    RigidbodyState* rider = cb.rider;
    if (!rider) return;
    std::erase(rider->solids, &cb);
    std::erase(rider->triggers, &cb);
    cb.rider = nullptr;
    // The body may hold this collider's shape: rebuild it before the shape goes.
    buildBody(*rider);
}

void PhysicsWorld::buildCollider(ColliderBody& cb) {
    Collider& c = *cb.collider;
    RigidbodyState* rider = effectiveRigidbody(c);
    cb.key = keyOf(c, c.transform().lossyScale());
    // The old shape is kept alive here while the collider's own object or its former body still
    // points at it. It is freed at old.reset(), after both have let go.
    std::unique_ptr<btCollisionShape> old = std::move(cb.shape);
    cb.shape = makeShape(cb.key);
    removeColliderObject(cb);
    detachFromRider(cb);
    old.reset();
    cb.needsBuild = false;
    cb.stamp = c.transform().changeStamp();

    if (rider) {
        auto& list = cb.key.isTrigger ? rider->triggers : rider->solids;
        // Inserting by serial keeps the list in creation order whatever order colliders were
        // enabled in. That order decides the child indices and which friction the body takes.
        auto pos =
            std::lower_bound(list.begin(), list.end(), &cb, [](ColliderBody* a, ColliderBody* b) {
                return a->collider->serial() < b->collider->serial();
            });
        list.insert(pos, &cb);
        cb.rider = rider;
        // A trigger needs the rebuild too: buildBody is where the body and the trigger's object
        // are told to ignore each other.
        rider->needsBuild = true;
        if (!cb.key.isTrigger) return;  // part of the body, built with it
    }

    btTransform frame;
    if (!colliderFrame(c, frame)) {
        // The flag limits the report to one for each spell of bad poses; a sound pose clears it.
        if (!cb.reportedBadPose) reportNonFinite(c.gameObject(), "position or rotation");
        cb.reportedBadPose = true;
        frame.setIdentity();
        cb.stamp = 0;  // try again when it moves
    } else {
        cb.reportedBadPose = false;
    }
    cb.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *cb.object;
    o.setCollisionShape(cb.shape.get());
    o.setWorldTransform(frame);
    o.setInterpolationWorldTransform(frame);
    // The pointer is untyped, so the index beside it must say whether it leads to a ColliderBody
    // or a RigidbodyState.
    o.setUserPointer(&cb);
    o.setUserIndex(kTagCollider);
    o.setFriction(bulletFriction(cb.key.friction));
    int flags = cb.key.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (rider) {
        // A riding trigger is moved by its rigidbody rather than by forces, and must stay awake to
        // go on being tested.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.setCollisionFlags(flags);
        o.setActivationState(DISABLE_DEACTIVATION);
        const bool detect = rider->rigidbody->detectCollisions;
        dynamics_->addCollisionObject(&o, filterGroup(true, detect), filterMask(true, detect));
    } else {
        o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
        dynamics_->addCollisionObject(&o, filterGroup(false, true), filterMask(false, true));
        // Only moving objects are tested each step; a static one waits to be met.
        o.setActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::removeBody(RigidbodyState& rs) {
    if (!rs.body) return;
    // Tests the snapshot, which still describes the body being removed even if the component's
    // flag has changed. A kinematic body's velocity merely reflects its last move, so it is not
    // kept.
    if (!rs.isKinematic) {
        rs.velocity = fromBt(rs.body->getLinearVelocity());
        rs.angularVelocity = fromBt(rs.body->getAngularVelocity());
    }
    dynamics_->removeRigidBody(rs.body.get());
    rs.body.reset();
    // Freed after the body, which points at it when it has several solids.
    rs.ownShape.reset();
}

void PhysicsWorld::applyProps(RigidbodyState& rs) {
    Rigidbody& r = *rs.rigidbody;
    btRigidBody& b = *rs.body;
    rs.constraints = r.constraints;
    rs.useGravity = r.useGravity;
    rs.drag = r.drag;
    rs.angularDrag = r.angularDrag;
    b.setLinearFactor(linearFactor(r.constraints));
    b.setAngularFactor(angularFactor(r.constraints));
    // The conversion depends on the step length, so the damping fits steps of lastDt_.
    b.setDamping(bulletDamping(r.drag, lastDt_), bulletDamping(r.angularDrag, lastDt_));
    if (r.useGravity) {
        // With the flag set, Bullet leaves this body out when it hands the world's gravity to its
        // bodies.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        if (!rs.isKinematic) b.setGravity(dynamics_->getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    // Velocity along a frozen axis would still move the body.
    if (!rs.isKinematic) {
        b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
        b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
    }
}

// Replaces the body with one made from the component's present fields and the shapes in solids. An
// inactive rigidbody ends with no body, its velocity waiting in the state.
void PhysicsWorld::buildBody(RigidbodyState& rs) {
    removeBody(rs);
    rs.needsBuild = false;
    if (!rs.active) return;
    Rigidbody& r = *rs.rigidbody;
    rs.mass = r.mass;
    rs.isKinematic = r.isKinematic;
    rs.detectCollisions = r.detectCollisions;

    btTransform rbFrame;
    if (!frameOf(r.transform(), rbFrame)) {
        if (!rs.reportedBadPose) reportNonFinite(r.gameObject(), "position or rotation");
        rs.reportedBadPose = true;
        rs.needsBuild = true;  // kept out until it is sound
        return;
    }
    rs.reportedBadPose = false;
    const btTransform toBody = rbFrame.inverse();
    for (ColliderBody* cb : rs.solids) {
        btTransform f;
        // A collider with a bad pose is placed at the body's own origin, so no NaN reaches the
        // shape.
        if (!colliderFrame(*cb->collider, f)) f = rbFrame;
        cb->localToBody = toBody * f;
        cb->stamp = cb->collider->transform().changeStamp();
    }

    btCollisionShape* shape = emptyShape_.get();
    rs.bodyFromObject.setIdentity();
    // A single solid lends its shape directly, and the body is centred on that collider instead of
    // on the object. With no rotation and unit scale, an object at (5, 0, 0) with a collider
    // centre of (0, 1, 0) gets a body at (5, 1, 0); bodyFromObject records the difference.
    if (rs.solids.size() == 1) {
        shape = rs.solids[0]->shape.get();
        rs.bodyFromObject = rs.solids[0]->localToBody;
        rs.solids[0]->childIndex = 0;
    } else if (rs.solids.size() > 1) {
        // With several solids the body stays on the object's origin. The compound refers to the
        // colliders' shapes without owning them.
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rs.solids.size()));
        for (std::size_t i = 0; i < rs.solids.size(); ++i) {
            compound->addChildShape(rs.solids[i]->localToBody, rs.solids[i]->shape.get());
            rs.solids[i]->childIndex = static_cast<int>(i);
        }
        shape = compound.get();
        rs.ownShape = std::move(compound);
    }

    // Bullet takes zero mass to mean immovable, which suits a kinematic body; the floor keeps a
    // dynamic one from becoming so.
    const float mass = rs.isKinematic ? 0.0f : std::max(r.mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    // Without solids the inertia stays zero, which Bullet reads as a body that torque cannot turn.
    if (mass > 0.0f && shape != emptyShape_.get()) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    rs.offsetFree = rs.bodyFromObject.getOrigin() == btVector3(0, 0, 0) &&
                    rs.bodyFromObject.getBasis() == btMatrix3x3::getIdentity();
    rs.objectFromBody = rs.bodyFromObject.inverse();
    info.m_startWorldTransform = rbFrame * rs.bodyFromObject;
    // One friction serves the whole body: that of the solid with the lowest serial.
    info.m_friction = bulletFriction(rs.solids.empty() ? 0.6f : rs.solids[0]->key.friction);
    rs.body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *rs.body;
    b.setUserPointer(&rs);
    b.setUserIndex(kTagRigidbody);
    b.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (rs.isKinematic) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
    } else if (rs.solids.size() == 1) {
        // Small fast bodies would pass through thin ones between two steps.
        const float inner = innerRadius(rs.solids[0]->key);
        // Bullet sweeps once a step's motion exceeds the threshold. A unit box has an inner radius
        // of 0.5, so it is swept as a sphere of radius 0.4 when it moves more than 0.5 in a step.
        b.setCcdMotionThreshold(inner);
        b.setCcdSweptSphereRadius(inner * 0.8f);
    }
    // A trigger usually overlaps the body it rides with. Excluding the pair before the body is
    // added keeps it from meeting its own trigger.
    for (ColliderBody* t : rs.triggers)
        if (t->object) {
            b.setIgnoreCollisionCheck(t->object.get(), true);
            t->object->setIgnoreCollisionCheck(&b, true);
        }
    dynamics_->addRigidBody(&b, filterGroup(true, rs.detectCollisions),
                            filterMask(true, rs.detectCollisions));
    // Must follow addRigidBody, which gives a dynamic body the world's gravity; applyProps takes
    // it away again when useGravity is off.
    applyProps(rs);
    if (!rs.isKinematic) {
        b.setLinearVelocity(toBt(rs.velocity) * b.getLinearFactor());
        b.setAngularVelocity(toBt(rs.angularVelocity) * b.getAngularFactor());
    }
    rs.stamp = r.transform().changeStamp();
}

// Brings an existing body up to date before a velocity or force call acts on it, so that the call
// sees the new mass, kinematic state and axis factors. A rebuild applies the constraints as well,
// hence the else.
void PhysicsWorld::prepareImmediate(RigidbodyState& rs) {
    if (!rs.active) return;
    const Rigidbody& r = *rs.rigidbody;
    if (rs.body && (r.isKinematic != rs.isKinematic || r.mass != rs.mass ||
                    r.detectCollisions != rs.detectCollisions))
        buildBody(rs);
    else if (rs.body && r.constraints != rs.constraints)
        applyProps(rs);
}

}  // namespace bl
