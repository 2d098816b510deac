// Rigid bodies, colliders, contact reports and scene queries. The game sees only these types;
// the runtime simulates them on a physics world installed by the front end (runtime/physics).
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/math.h"
#include "platform/reflection.h"

namespace bl {

class Rigidbody;
struct ColliderBody;    // runtime side of a collider in the physics world
struct RigidbodyState;  // runtime side of a rigidbody

enum class ForceMode {
    Force,           // newtons, over the next step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // at once, ignoring mass
    Acceleration,    // over the next step, ignoring mass
};

enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                             static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(b));
}
constexpr bool any(RigidbodyConstraints c) {
    return static_cast<std::uint32_t>(c) != 0;
}
// "FreezeRotation" → the flag; false for a name that is not a constraint.
bool parseConstraint(const std::string& name, RigidbodyConstraints& out);

// A dynamic or kinematic body. Fields are read by the physics world before every step, so a
// change made in Update or FixedUpdate takes effect in the next step.
class Rigidbody final : public Behaviour {
  public:
    BL_TYPE(Rigidbody)
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;  // per second, like the linear damping of a common engine
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;      // moved by its transform only; pushes dynamic bodies
    bool detectCollisions = true;  // false: no contacts, no triggers, no queries
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void setAngularVelocity(Vector3 w);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void describe(Fields<Rigidbody>& f);
    static std::string validate(const Rigidbody& r);

  private:
    friend struct RigidbodyAccess;
    // Scene files name the constraints as a list of flags; Awake folds them into `constraints`.
    std::vector<std::string> constraintNames_;
    RigidbodyState* state_ = nullptr;
    void Awake() override;
};

enum class ColliderShape { Box, Sphere, Capsule };

// A solid or trigger volume. Without a rigidbody on its object or an ancestor it is static.
// Fields are set through setters, which tell the physics world, so a step looks only at the
// colliders that changed or moved; a change takes effect at the next step or query.
class Collider : public Behaviour {
  public:
    Collider();
    ~Collider() override;
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    Vector3 center() const { return center_; }  // in the object's local space, scaled with it
    void setCenter(Vector3 c);
    // This side's surface: two solids slide on each other with the geometric mean of their
    // frictions (0.6 against 0.6 is 0.6). A body of several solids uses its first one's.
    float friction() const { return friction_; }
    void setFriction(float f);

    virtual ColliderShape shape() const = 0;
    // The rigidbody this collider moves with (its object's or the nearest ancestor's).
    Rigidbody* attachedRigidbody() const;
    // Creation order of colliders: the order every contact report follows.
    std::uint64_t serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    void fieldChanged();  // tells the physics world, if the collider is in one
    bool isTrigger_ = false;
    Vector3 center_{};
    float friction_ = 0.6f;

  private:
    friend struct ColliderAccess;
    ColliderBody* body_ = nullptr;
    std::uint64_t serial_ = 0;
};

class BoxCollider final : public Collider {
  public:
    BL_TYPE(BoxCollider)
    Vector3 size() const { return size_; }
    void setSize(Vector3 s);
    ColliderShape shape() const override { return ColliderShape::Box; }
    static void describe(Fields<BoxCollider>& f);
    static std::string validate(const BoxCollider& c);

  private:
    Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Collider {
  public:
    BL_TYPE(SphereCollider)
    float radius() const { return radius_; }
    void setRadius(float r);
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    static void describe(Fields<SphereCollider>& f);
    static std::string validate(const SphereCollider& c);

  private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  public:
    BL_TYPE(CapsuleCollider)
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }  // end to end, caps included
    void setHeight(float h);
    int direction() const { return direction_; }  // axis of the height: 0 x, 1 y, 2 z
    void setDirection(int axis);
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    static void describe(Fields<CapsuleCollider>& f);
    static std::string validate(const CapsuleCollider& c);

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // points from the other collider towards the one receiving the report
    float separation = 0.0f;
};

// What a collision callback receives: the other side of the contact.
class Collision {
  public:
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // its rigidbody, if any
    GameObject* gameObject = nullptr;  // its object
    Vector3 relativeVelocity;          // the other body's velocity minus the receiver's
    std::vector<ContactPoint> contacts;

    Transform* transform() const { return gameObject ? &gameObject->transform() : nullptr; }
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class Physics {
  public:
    static constexpr int IgnoreRaycastLayer = 2;  // never hit by a cast
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float kMaxCastDistance = 1.0e5f;  // longer casts are cut to this

    // The first solid collider on a layer in `layerMask` along the ray; triggers are skipped.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);
    // A path of `count` points cast segment by segment, in order, exactly as one Raycast from
    // each point towards the next (as far as the next) would be; segments of 1e-6 or shorter
    // are passed over. Answers the index of the first segment that hits, with its hit, or -1.
    // A long path of short steps costs far less this way than as separate casts.
    static int RaycastPath(const Vector3* points, int count, RaycastHit& hit,
                           int layerMask = DefaultRaycastLayers);
    // Brings the physics world up to date with every transform and field changed since the last
    // step, as each query does first. A caller that may skip its queries calls this in their
    // place, so the world is brought up to date at the same moments either way.
    static void SyncTransforms();
    // A sphere swept along the ray; the first solid collider it would touch.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = std::numeric_limits<float>::infinity(),
                           int layerMask = DefaultRaycastLayers);

    static Vector3 gravity();
    static void setGravity(Vector3 g);
};

}  // namespace bl
