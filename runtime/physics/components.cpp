// Rigidbody and collider members: scene fields, validation, and the calls behaviours make.
// Calls reach the physics world installed on the component's world; without one, a body has
// no velocity and forces are dropped.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/time.h"
#include "platform/physics.h"
#include "runtime/physics/body_state.h"
#include "runtime/physics/bullet_convert.h"
#include "runtime/physics/physics_world.h"

namespace bl {

namespace {
// Links the components to their records in the physics world and passes on what behaviours ask of
// them. A collider setter reports its change at once, while a rigidbody's public fields are plain
// values that prepareImmediate compares before a velocity or force call. Velocities go to the
// Bullet body if there is a dynamic one and otherwise wait in the state until a body is built.
// Scene data is checked by the validate functions, and constraint names become flags in Awake. The
// counter here numbers colliders in creation order, which fixes their order within a body.
std::uint64_t g_nextSerial = 0;

bool positiveFinite(float v) {
    return std::isfinite(v) && v > 0.0f;
}
bool nonNegativeFinite(float v) {
    return std::isfinite(v) && v >= 0.0f;
}

struct ConstraintName {
    const char* name;
    RigidbodyConstraints flag;
};
// The last three names stand for groups of axes, so a scene can freeze several with one entry.
// None is accepted and adds nothing.
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

// The body's state, created on first use when physics is installed.
RigidbodyState* stateFor(Rigidbody& r) {
    // May create the record, so setters and AddForce use it; the const getters read state_
    // directly and create nothing.
    if (RigidbodyState* s = RigidbodyAccess::state(r)) return s;
    PhysicsWorld* pw = PhysicsWorld::of(r.gameObject().world());
    return pw ? &pw->stateOf(r) : nullptr;
}

// Zeroes the frozen axes: (1, 2, 3) with FreezePositionY becomes (1, 0, 3).
btVector3 mask(const btRigidBody& b, Vector3 v) {
    return toBt(v) * b.getLinearFactor();
}
}  // namespace

// The match is exact, including case. On failure `out` is left as it was.
bool parseConstraint(const std::string& name, RigidbodyConstraints& out) {
    for (const auto& c : kConstraintNames)
        if (name == c.name) {
            out = c.flag;
            return true;
        }
    return false;
}

// --- Rigidbody ------------------------------------------------------------------------------

Rigidbody::~Rigidbody() {
    // The world is reached through the record, so a rigidbody that has none needs no physics
    // cleanup.
    if (state_) state_->world->rigidbodyGone(*this, true);
}

void Rigidbody::Awake() {
    // Names are added to whatever flags are already set. An unknown one is logged and skipped, and
    // the rest still count.
    for (const std::string& name : constraintNames_) {
        RigidbodyConstraints flag{};
        if (parseConstraint(name, flag))
            constraints = constraints | flag;
        else
            Debug::Log("Rigidbody on \"" + gameObject().name + "\": unknown constraint \"" + name +
                       "\"");
    }
}

void Rigidbody::OnEnable() {
    // Looks the world up through the game object because no record may exist yet; the calls that
    // undo this go through the record.
    if (PhysicsWorld* pw = PhysicsWorld::of(gameObject().world())) pw->rigidbodyEnabled(*this);
}

void Rigidbody::OnDisable() {
    if (state_) state_->world->rigidbodyDisabled(*this);
}

void Rigidbody::OnDestroy() {
    if (state_) state_->world->rigidbodyGone(*this);
}

Vector3 Rigidbody::velocity() const {
    if (!state_) return {};
    // A kinematic body's velocity is the one Bullet derives from its last move.
    return state_->body ? fromBt(state_->body->getLinearVelocity()) : state_->velocity;
}

// Sets the velocity at once on a dynamic body. On a kinematic or missing body it is stored, and a
// later build as a dynamic body starts with it.
void Rigidbody::setVelocity(Vector3 v) {
    if (!v.isFinite()) {
        PhysicsWorld::reportNonFinite(gameObject(), "velocity");
        return;
    }
    RigidbodyState* s = stateFor(*this);
    if (!s) return;
    // Must come before the store below: a rebuild saves the old body's velocity into s->velocity
    // and would overwrite the new value. It may also replace s->body, so the body is read
    // afterwards.
    s->world->prepareImmediate(*s);
    s->velocity = v;
    if (s->body && !s->isKinematic) {
        s->body->setLinearVelocity(mask(*s->body, v));
        // A sleeping body is not moved by Bullet, so a new velocity would have no effect until
        // something woke it.
        s->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (!state_) return {};
    return state_->body ? fromBt(state_->body->getAngularVelocity()) : state_->angularVelocity;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (!w.isFinite()) {
        PhysicsWorld::reportNonFinite(gameObject(), "angular velocity");
        return;
    }
    RigidbodyState* s = stateFor(*this);
    if (!s) return;
    // The same order matters here, since a rebuild saves the angular velocity as well.
    s->world->prepareImmediate(*s);
    s->angularVelocity = w;
    if (s->body && !s->isKinematic) {
        s->body->setAngularVelocity(toBt(w) * s->body->getAngularFactor());
        s->body->activate(true);
    }
}

// Force and Acceleration are summed for the next step, while Impulse and VelocityChange alter the
// velocity immediately. Non-finite input is reported and dropped before it can spoil a sum.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!force.isFinite()) {
        PhysicsWorld::reportNonFinite(gameObject(), "force");
        return;
    }
    RigidbodyState* s = stateFor(*this);
    // Reads the component's own flag, so a body just switched to kinematic ignores forces even
    // before it is rebuilt.
    if (!s || isKinematic) return;
    s->world->prepareImmediate(*s);
    // The same floor as in buildBody, which also keeps the division below from meeting a zero
    // mass.
    const float m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force:
            // Two calls of 10 along an axis leave 20 there. The mass plays no part at this point.
            s->force += force;
            break;
        case ForceMode::Acceleration:
            s->acceleration += force;
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // An impulse of 10 on a mass of 2 adds 5 to the velocity; a velocity change of 10 adds
            // 10 whatever the mass.
            const Vector3 dv = mode == ForceMode::Impulse ? force / m : force;
            if (s->body && !s->isKinematic) {
                // Adds to Bullet's current velocity because s->velocity is not kept in step with a
                // moving body here.
                s->body->setLinearVelocity(s->body->getLinearVelocity() + mask(*s->body, dv));
                s->body->activate(true);
            } else {
                // Without a dynamic body the change gathers in the state, and buildBody masks it
                // when it applies it.
                s->velocity += dv;
            }
            break;
        }
    }
}

bool Rigidbody::IsSleeping() const {
    // False without a body, and false for a kinematic one, which is built with deactivation
    // disabled.
    return state_ && state_->body && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (state_ && state_->body) state_->body->activate(true);
}

// Constraints are read as a list of names, not as flags, so they take effect when Awake has parsed
// them.
void Rigidbody::describe(Fields<Rigidbody>& f) {
    f.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("detectCollisions", &Rigidbody::detectCollisions)
        .field("constraints", &Rigidbody::constraintNames_);
}

// Returns the first fault found, or an empty string if there is none. The names are parsed just to
// check them; the flags are discarded.
std::string Rigidbody::validate(const Rigidbody& r) {
    if (!positiveFinite(r.mass)) return "mass must be positive and finite";
    if (!nonNegativeFinite(r.drag)) return "drag must be finite and not negative";
    if (!nonNegativeFinite(r.angularDrag)) return "angularDrag must be finite and not negative";
    for (const std::string& name : r.constraintNames_) {
        RigidbodyConstraints flag{};
        if (!parseConstraint(name, flag)) return "constraints: unknown constraint \"" + name + "\"";
    }
    return {};
}

// --- colliders ------------------------------------------------------------------------------

Collider::Collider() : serial_(++g_nextSerial) {}

Collider::~Collider() {
    // Covers a collider destroyed while it still has a record; the world's pointer to it must not
    // outlive it.
    if (body_) body_->world->colliderDisabled(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    if (PhysicsWorld* pw = PhysicsWorld::of(gameObject().world())) pw->colliderEnabled(*this);
}

void Collider::OnDisable() {
    if (body_) body_->world->colliderDisabled(*this, false);
}

void Collider::OnDestroy() {
    if (body_) body_->world->colliderDisabled(*this, false);
}

// Without a record there is nobody to tell: the shape's key is read from the live fields when the
// collider is first built.
void Collider::fieldChanged() {
    if (body_) body_->world->colliderChanged(*body_);
}
// Moves the collider between being part of a body and having an object of its own, so it takes a
// rebuild rather than a flag change in Bullet.
void Collider::setTrigger(bool on) {
    isTrigger_ = on;
    fieldChanged();
}
void Collider::setCenter(Vector3 c) {
    center_ = c;
    fieldChanged();
}
void Collider::setFriction(float f) {
    friction_ = f;
    fieldChanged();
}
// Setters accept values that validate would refuse. makeShape takes care of them: a zero or
// non-finite half extent becomes 1e-4, and a negative one loses its sign.
void BoxCollider::setSize(Vector3 s) {
    size_ = s;
    fieldChanged();
}
void SphereCollider::setRadius(float r) {
    radius_ = r;
    fieldChanged();
}
void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    fieldChanged();
}
// The height includes both round ends. At unit scale, height 2 and radius 0.5 leave a cylinder of
// 1 between them; a height of 1 or less leaves none, which makes a sphere.
void CapsuleCollider::setHeight(float h) {
    height_ = h;
    fieldChanged();
}
// makeShape clamps the axis to 0 to 2, so 5 builds a capsule along z.
void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    fieldChanged();
}

namespace {
// Holds the checks common to the three collider kinds, friction included. Each validate calls it
// last, so a fault in the dimensions is reported first.
std::string checkCenter(const Collider& c) {
    if (!nonNegativeFinite(c.friction())) return "friction must be finite and not negative";
    return c.center().isFinite() ? std::string() : "center must be finite";
}
}  // namespace

void BoxCollider::describe(Fields<BoxCollider>& f) {
    f.field("isTrigger", &BoxCollider::isTrigger_)
        .field("center", &BoxCollider::center_)
        .field("friction", &BoxCollider::friction_)
        .field("size", &BoxCollider::size_);
}

// The comparison is strict: a box flattened to zero on one axis is refused in scene data.
std::string BoxCollider::validate(const BoxCollider& c) {
    if (!positiveFinite(c.size_.x) || !positiveFinite(c.size_.y) || !positiveFinite(c.size_.z))
        return "size must be positive and finite on every axis";
    return checkCenter(c);
}

void SphereCollider::describe(Fields<SphereCollider>& f) {
    f.field("isTrigger", &SphereCollider::isTrigger_)
        .field("center", &SphereCollider::center_)
        .field("friction", &SphereCollider::friction_)
        .field("radius", &SphereCollider::radius_);
}

std::string SphereCollider::validate(const SphereCollider& c) {
    if (!positiveFinite(c.radius_)) return "radius must be positive and finite";
    return checkCenter(c);
}

void CapsuleCollider::describe(Fields<CapsuleCollider>& f) {
    f.field("isTrigger", &CapsuleCollider::isTrigger_)
        .field("center", &CapsuleCollider::center_)
        .field("friction", &CapsuleCollider::friction_)
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_, 0, 2);
}

std::string CapsuleCollider::validate(const CapsuleCollider& c) {
    if (!positiveFinite(c.radius_)) return "radius must be positive and finite";
    // A height below twice the radius passes, since makeShape then drops the cylinder.
    if (!positiveFinite(c.height_)) return "height must be positive and finite";
    // Refuses what makeShape would otherwise clamp without a word, so a wrong axis in a scene is
    // noticed.
    if (c.direction_ < 0 || c.direction_ > 2) return "direction must be 0 (x), 1 (y) or 2 (z)";
    return checkCenter(c);
}

}  // namespace bl
