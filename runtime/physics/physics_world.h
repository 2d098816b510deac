// The physics system a front end installs on its world: `PhysicsWorld physics(world);`
// installs it (it joins the world's fixed steps and answers Physics::Raycast and the other
// queries for that world); destroying it uninstalls it. Destroy it before the world.
//
// Each fixed step, after every FixedUpdate: fields and transforms that behaviours changed are
// pushed into Bullet, Bullet steps once by the fixed dt, dynamic bodies' poses are written
// back to their transforms, then trigger and collision events for that step are delivered in
// collider-serial pair order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics.h"
#include "runtime/core/world.h"
#include "runtime/physics/contact_tracker.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btVector3;
class btCollisionObject;

namespace bl {

struct ColliderBody;
struct RigidbodyState;

class PhysicsWorld final : public WorldSystem {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics installed on `world`, or null.
    static PhysicsWorld* of(const World& world);
    World& world() const { return world_; }

    void fixedStep(float dt) override;

    // Queries; see Physics in platform/physics.h. They see transforms as they are now.
    bool raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                 int layerMask);
    bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                    float maxDistance, int layerMask);
    // `sync` false: against the world as the last step or sync left it, bringing nothing up to
    // date (a late read of a path that was asked for then must not move the world's syncs).
    int raycastPath(const Vector3* points, int count, RaycastHit* hit, int layerMask,
                    bool sync = true);

    // Bullet objects in the world now (static colliders, triggers and bodies).
    int bulletObjectCount() const;

    // --- hooks for the components -----------------------------------------------------------
    void colliderEnabled(Collider& c);
    // Leaves the world; exits for its current contacts are delivered at once, while it and
    // the other side are still alive. `quiet` drops them (teardown of the component).
    void colliderDisabled(Collider& c, bool quiet);
    // Its transform moved or a field changed: it is looked at in the next sync.
    void colliderChanged(ColliderBody& cb);
    RigidbodyState& stateOf(Rigidbody& r);  // created on first use
    void rigidbodyEnabled(Rigidbody& r);
    void rigidbodyDisabled(Rigidbody& r);
    // Frees its state. In `teardown` (the component's destructor) its object may be half gone.
    void rigidbodyGone(Rigidbody& r, bool teardown = false);

    // Reports a non-finite value reaching physics, once per object until it is sound again.
    static void reportNonFinite(const GameObject& object, const char* what);
    // Before a velocity change or impulse takes effect at once: a kinematic switch, a mass or
    // a constraint set since the last step is applied first.
    void prepareImmediate(RigidbodyState& rs);
    // Fields, colliders and transforms changed since the last step, into Bullet.
    void syncAll();
    // Before a query: the same, but only when a watched transform (a collider's or a body's,
    // or one above them) has moved, a collider's field has changed, or a collider or body has
    // come or gone since the last sync, so a run of casts, or a marker moved between them,
    // costs nothing.
    void syncForQuery();

  private:
    friend class ContactTracker;
    void adoptExisting();
    void syncFields();
    void syncColliders();
    void syncBodies();
    void syncTransforms();
    // syncAll but the moved bodies' poses, which the step's force walk pushes.
    void syncStructure();
    // Pushes each moved body's pose, then applies its forces: one walk of the bodies.
    void pushAndApplyForces();
    void pullBodies();
    void applyProps(RigidbodyState& rs);
    void leave(Rigidbody& r, bool teardown);

    void buildCollider(ColliderBody& cb);
    void removeColliderObject(ColliderBody& cb);
    void detachFromRider(ColliderBody& cb);
    void buildBody(RigidbodyState& rs);
    void removeBody(RigidbodyState& rs);
    void pushStatic(ColliderBody& cb);
    void wakeBodiesWithin(const btVector3& lo, const btVector3& hi);
    void pushBody(RigidbodyState& rs);
    RigidbodyState* effectiveRigidbody(const Collider& c) const;

    World& world_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btEmptyShape> emptyShape_;
    Vector3 appliedGravity_;
    float lastDt_ = 0.02f;
    std::uint32_t syncedStamp_ = 0;      // Transform::watchedChangeStamp() at the last sync
    std::uint32_t syncedHierarchy_ = 0;  // Transform::hierarchyStamp() at the last sync
    bool structureChanged_ = true;       // a collider or body came or went since the last sync
    // Dynamic bodies asleep after the last step, or more: only a step puts a body to sleep (a
    // new one starts awake), so until the next step none but these can be. Unknown at first.
    std::size_t sleepers_ = ~std::size_t{0};

    // Creation order, which is also Bullet's insertion order: a run replays exactly.
    std::vector<std::unique_ptr<ColliderBody>> colliders_;
    // Colliders that moved, changed or wait to be built since the last sync, in the order they
    // were listed; a sync takes them in creation order, so Bullet hears of them as it would
    // from a walk of them all. The second list is the one being synced (it keeps its room).
    std::vector<ColliderBody*> listed_, syncing_;
    std::uint64_t nextOrder_ = 0;
    std::vector<std::unique_ptr<RigidbodyState>> bodies_;
    // What a path cast may meet: gathered once for a stretch of segments, reused between casts.
    std::vector<const btCollisionObject*> pathCandidates_;
    ContactTracker contacts_;
};

}  // namespace bl
