// Raycasts and sphere casts. Bullet reports every object along the way; these callbacks keep
// the closest solid collider on an accepted layer, naming compound children by their index.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "runtime/physics/body_state.h"
#include "runtime/physics/bullet_convert.h"
#include "runtime/physics/physics_world.h"

namespace bl {

namespace {
// Held at file level and not in a PhysicsWorld, so it can be read and set with no physics
// installed, and it outlives any one world.
Vector3 g_gravity{0.0f, -9.81f, 0.0f};

// Turns what Bullet hit into a collider. An object tagged kTagCollider carries its ColliderBody
// directly; one tagged kTagRigidbody carries the body's state, whose `solids` hold the candidates.
// Null means the hit cannot be attributed, and addSingleResult then drops it.
ColliderBody* colliderOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    if (o->getUserIndex() == kTagCollider) return static_cast<ColliderBody*>(o->getUserPointer());
    if (o->getUserIndex() != kTagRigidbody) return nullptr;
    auto* rs = static_cast<RigidbodyState*>(o->getUserPointer());
    // With a single solid there is no choice to make, so the child index is not consulted.
    if (rs->solids.size() == 1) return rs->solids[0];
    // For a compound shape Bullet passes the child's index in m_triangleIndex. `solids` must
    // therefore stay in the order of the compound's children, or hits would name the wrong
    // collider.
    const int child = info ? info->m_triangleIndex : -1;
    if (child >= 0 && static_cast<std::size_t>(child) < rs->solids.size())
        return rs->solids[static_cast<std::size_t>(child)];
    return nullptr;
}

// The per-collider half of the filter, run once the narrow phase has found a hit. For layer 3 a
// mask of 8 passes, since (8 >> 3) & 1 is 1, while a mask of 4 does not.
bool accepts(const ColliderBody& cb, int layerMask) {
    if (cb.key.isTrigger) return false;
    if (cb.rider && !cb.rider->detectCollisions) return false;
    const int layer = cb.collider->gameObject().layer;
    // The range test has to come before the shift below, because shifting a 32-bit value by a
    // negative count or by 32 or more is undefined.
    if (layer < 0 || layer > 31 || layer == Physics::IgnoreRaycastLayer) return false;
    // Shifted as unsigned so that a negative mask such as -1, with every bit set, accepts layer 31
    // like the rest.
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

// The cheap half of the filter, run before any shape is tested. A rigidbody passes whatever its
// layers, because its solids may differ in layer and which one is struck is not known yet;
// accepts() settles that later.
bool objectMayHit(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kTagCollider)
        return !static_cast<const ColliderBody*>(o->getUserPointer())->key.isTrigger;
    return o->getUserIndex() == kTagRigidbody;
}

// Two overloads, because Bullet names this member differently in its ray and sweep results and
// MaskedClosest serves both.
const btCollisionObject* hitObject(const btCollisionWorld::LocalRayResult& r) {
    return r.m_collisionObject;
}
const btCollisionObject* hitObject(const btCollisionWorld::LocalConvexResult& r) {
    return r.m_hitCollisionObject;
}

// Bullet's closest-hit query kept to what a cast may hit: solid colliders on a layer in the mask.
template <class Closest, class Local>
struct MaskedClosest : Closest {
    MaskedClosest(const btVector3& from, const btVector3& to, int mask)
        : Closest(from, to), layerMask(mask) {}
    int layerMask;
    // Set together with the base class's closest hit, so it names the collider that
    // m_closestHitFraction belongs to.
    ColliderBody* hit = nullptr;
    // Replaces Bullet's collision group and mask test, so those filters play no part in these
    // casts.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return objectMayHit(proxy); }
    btScalar addSingleResult(Local& r, bool normalInWorld) override {
        ColliderBody* cb = colliderOf(hitObject(r), r.m_localShapeInfo);
        // Returning the fraction unchanged lets the cast carry on past a refused collider. With
        // one on a masked-out layer at 0.2 and an accepted wall at 0.6, the wall is still found.
        if (!cb || !accepts(*cb, layerMask)) return this->m_closestHitFraction;
        // No comparison is needed: Bullet reports a hit here only when it is nearer than the
        // closest so far.
        hit = cb;
        return Closest::addSingleResult(r, normalInWorld);
    }
};
using RayCallback =
    MaskedClosest<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback = MaskedClosest<btCollisionWorld::ClosestConvexResultCallback,
                                    btCollisionWorld::LocalConvexResult>;

// Unit direction and a finite length, or false for a cast that cannot hit anything.
bool castLine(Vector3 origin, Vector3& direction, float& maxDistance) {
    // An infinite distance passes this test and is clamped below; NaN is refused because it would
    // slip through comparisons.
    if (!origin.isFinite() || !direction.isFinite() || std::isnan(maxDistance)) return false;
    if (direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0.0f)) return false;
    // Both references are updated for the caller. A direction of (0, 0, 5) with an infinite
    // distance becomes (0, 0, 1) and kMaxCastDistance. fill() relies on the unit length to turn a
    // fraction into a distance.
    direction = direction / direction.magnitude();
    if (maxDistance > Physics::kMaxCastDistance) maxDistance = Physics::kMaxCastDistance;
    return true;
}

// `maxDistance` must be the clamped length the cast really used: a fraction of 0.25 over 40 units
// gives a distance of 10. For a sphere cast that is how far the centre travelled, not the distance
// to the contact point.
void fill(RaycastHit* out, ColliderBody* cb, const btVector3& point, const btVector3& normal,
          float fraction, float maxDistance) {
    if (!out) return;
    out->collider = cb->collider;
    out->point = fromBt(point);
    out->normal = fromBt(normal).normalized();
    out->distance = fraction * maxDistance;
}

// Null when there is no current world or it has no physics installed; the static casts below then
// report a miss.
PhysicsWorld* current() {
    World* w = World::current();
    return w ? PhysicsWorld::of(*w) : nullptr;
}
}  // namespace

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           int layerMask) {
    // Checked before the sync, so a cast that cannot hit costs nothing.
    if (!castLine(origin, direction, maxDistance)) return false;
    syncForQuery();
    const btVector3 from = toBt(origin), to = toBt(origin + direction * maxDistance);
    RayCallback cb(from, to, layerMask);
    dynamics_->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return false;
    fill(hit, cb.hit, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction,
         maxDistance);
    return true;
}

namespace {
// Every object a stretch of path might reach, in the broadphase's order.
struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        // Applies the same test as needsCollision, which the per-segment loop below therefore does
        // not call.
        if (objectMayHit(proxy))
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Segments cast against one gathering of candidates: short enough that the stretch's bounds
// stay tight around a curving path, long enough that the broadphase is walked rarely.
constexpr int kPathStretch = 8;
}  // namespace

// The broadphase's own ray walk, replayed for each segment over the objects gathered for its
// stretch: the same bounds test on each object's tree leaf, in the same order (both walks go
// depth first the same way), the same narrow-phase call and callback. So the hit is bit for bit
// the one a separate cast per segment finds, without walking the whole tree for each.
int PhysicsWorld::raycastPath(const Vector3* points, int count, RaycastHit* hit, int layerMask,
                              bool sync) {
    if (!points || count < 2) return -1;
    if (sync) syncForQuery();
    struct Segment {
        btVector3 from, to;
        float maxDistance;
    };
    Segment segments[kPathStretch];
    // Stretches are taken in path order and the first hit returns, so later ones are not gathered.
    // With 20 points there are 19 segments, split as 0 to 7, 8 to 15 and 16 to 18.
    for (int first = 0; first + 1 < count; first += kPathStretch) {
        const int last = std::min(first + kPathStretch, count - 1);  // segments [first, last)
        int n = 0;
        int index[kPathStretch];
        // Starts inside out, so the first segment's ends replace both corners.
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (int i = first; i < last; ++i) {
            Vector3 direction = points[i + 1] - points[i];
            float maxDistance = direction.magnitude();
            // Repeated points and non-finite segments are skipped, and `index` keeps the original
            // numbering. If points 0 and 1 coincide, segments[0] holds segment 1 and index[0] is
            // 1, so the result still counts along the caller's path.
            if (!(maxDistance > 1.0e-6f) || !castLine(points[i], direction, maxDistance)) continue;
            Segment& s = segments[n];
            s.from = toBt(points[i]);
            s.to = toBt(points[i] + direction * maxDistance);
            s.maxDistance = maxDistance;
            index[n++] = i;
            lo.setMin(s.from);
            lo.setMin(s.to);
            hi.setMax(s.from);
            hi.setMax(s.to);
        }
        if (n == 0) continue;
        // Loose, so a leaf the exact test below would pass is never left out by rounding.
        const btVector3 slack(0.01f, 0.01f, 0.01f);
        pathCandidates_.clear();
        CandidateCollector collect;
        collect.out = &pathCandidates_;
        broadphase_->aabbTest(lo - slack, hi + slack, collect);
        if (pathCandidates_.empty()) continue;
        // In path order, so the earliest segment with a hit wins, whatever the fractions on later
        // ones.
        for (int k = 0; k < n; ++k) {
            const Segment& s = segments[k];
            // As Bullet's single-ray walk sets itself up.
            btVector3 dir = s.to - s.from;
            dir.normalize();
            btVector3 inverse;
            unsigned signs[3];
            for (int a = 0; a < 3; ++a) {
                // A zero component gets a huge finite inverse in place of a division by zero. The
                // sign picks which bound is met first on that axis: -0.5 gives -2 and sign 1, so
                // the upper bound comes first.
                inverse[a] =
                    dir[a] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[a];
                signs[a] = inverse[a] < 0.0;
            }
            // As `dir` has unit length, this is the segment's length, the far limit for the bounds
            // test.
            const btScalar lambdaMax = dir.dot(s.to - s.from);
            btTransform fromFrame, toFrame;
            fromFrame.setIdentity();
            toFrame.setIdentity();
            fromFrame.setOrigin(s.from);
            toFrame.setOrigin(s.to);
            // A new callback per segment, so the closest fraction starts again at 1.
            RayCallback cb(s.from, s.to, layerMask);
            for (const btCollisionObject* o : pathCandidates_) {
                // Nothing can be nearer than a hit at the segment's start.
                if (cb.m_closestHitFraction == btScalar(0)) break;
                // The cast holds only while broadphase_ is Bullet's dynamic tree broadphase, whose
                // proxies are btDbvtProxy.
                const btDbvtNode* leaf =
                    static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->leaf;
                const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
                btScalar tmin = 1.0f;
                // Limits of 0 and lambdaMax leave out boxes behind the start or beyond the end.
                // `tmin` is only an output here and is not used.
                if (!btRayAabb2(s.from, inverse, signs, bounds, tmin, 0.0f, lambdaMax)) continue;
                btCollisionWorld::rayTestSingle(fromFrame, toFrame,
                                                const_cast<btCollisionObject*>(o),
                                                o->getCollisionShape(), o->getWorldTransform(), cb);
            }
            if (!cb.hasHit() || !cb.hit) continue;
            fill(hit, cb.hit, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction,
                 s.maxDistance);
            return index[k];
        }
    }
    return -1;
}

bool PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit,
                              float maxDistance, int layerMask) {
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(radius > 0.0f) || !std::isfinite(radius)) return false;
    if (!castLine(origin, direction, maxDistance)) return false;
    syncForQuery();
    btSphereShape sphere(radius);
    const btVector3 from = toBt(origin), to = toBt(origin + direction * maxDistance);
    SweepCallback cb(from, to, layerMask);
    btTransform a, b;
    // The rotations stay identity, since turning a sphere changes nothing; only the origins
    // differ.
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    dynamics_->convexSweepTest(&sphere, a, b, cb);
    if (!cb.hasHit() || !cb.hit) return false;
    fill(hit, cb.hit, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction,
         maxDistance);
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    PhysicsWorld* pw = current();
    return pw && pw->raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    PhysicsWorld* pw = current();
    return pw && pw->raycast(origin, direction, nullptr, maxDistance, layerMask);
}

int Physics::RaycastPath(const Vector3* points, int count, RaycastHit& hit, int layerMask) {
    PhysicsWorld* pw = current();
    // -1 also stands for no physics, the same answer as a path that meets nothing.
    return pw ? pw->raycastPath(points, count, &hit, layerMask) : -1;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* pw = current()) pw->syncForQuery();
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask) {
    PhysicsWorld* pw = current();
    return pw && pw->sphereCast(origin, radius, direction, &hit, maxDistance, layerMask);
}

Vector3 Physics::gravity() {
    return g_gravity;
}

void Physics::setGravity(Vector3 g) {
    // A refused value leaves the previous gravity in force.
    if (!g.isFinite()) {
        Debug::Log("Physics.setGravity: refused a non-finite gravity");
        return;
    }
    g_gravity = g;
}

// Null when the hit holds no collider, as well as when the collider has no rigidbody, so callers
// must check before use.
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

}  // namespace bl
