// Design note. Colliders announce enable and disable and their field changes, and their
// transforms announce every move (a collider watches its own); what changed is then found by
// comparing with what was last applied, for those colliders only, at the start of each step
// and before each query. Rigidbody fields and poses are compared for every body. Bullet objects:
// - a static collider or a trigger has a collision object of its own; a trigger on a
//   rigidbody's object or below it is flagged kinematic and follows its transform;
// - a rigidbody is one btRigidBody whose shape is its single solid collider's (offset by the
//   collider's centre) or a compound of several; with none it is an empty shape.
// Structural changes rebuild the affected Bullet objects; contact pairs are keyed by collider
// serials, so a rebuild does not read as exit and enter.
#include "runtime/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "runtime/physics/body_pose.h"
#include "runtime/physics/body_state.h"
#include "runtime/physics/bullet_convert.h"
#include "runtime/physics/collider_shape.h"

namespace bl {

namespace {
// Bullet fills in its pools for contact manifolds and pair algorithms when the world is made,
// and zeroes every block it allocates: room costs page faults at every start whether or not a
// level uses it. A pool that runs out takes from the heap mid-level. The busiest play measured
// (30 levels of random play on each of 12 seeds) held at most 50 manifolds and 42 algorithms
// at once, and the peer benchmark world 48: this leaves room to spare for both.
constexpr int kPairPool = 128;

btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPairPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPairPool;
    return info;
}

// The solver's working pools keep the most room any step has needed. Grown on demand they step
// up now and then over a long session, whenever one frame holds more contacts than any before;
// made at the start with room for more than the busiest moment measured (30 levels of random
// play on each of 12 seeds: at most 28 bodies, 64 contact rows and 64 friction rows), memory
// stays flat. Any more is zeroed and faulted in at every start for nothing.
class RoomySolver final : public btSequentialImpulseConstraintSolver {
  public:
    RoomySolver() {
        m_tmpSolverBodyPool.reserve(64);
        m_tmpSolverContactConstraintPool.reserve(256);
        m_tmpSolverContactFrictionConstraintPool.reserve(256);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(16);
        m_tmpSolverNonContactConstraintPool.reserve(16);
        m_orderTmpConstraintPool.reserve(256);
        m_orderFrictionConstraintPool.reserve(256);
    }
};

std::vector<PhysicsWorld*>& installed() {
    static std::vector<PhysicsWorld*> list;
    return list;
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<RoomySolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get())),
      emptyShape_(std::make_unique<btEmptyShape>()) {
    // Static objects are moved only by us, and we refresh their bounds when we do.
    dynamics_->setForceUpdateAllAabbs(false);
    listed_.reserve(256);
    syncing_.reserve(256);
    bodies_.reserve(256);  // a level's bodies, so one spawned mid-level takes no heap
    appliedGravity_ = Physics::gravity();
    dynamics_->setGravity(toBt(appliedGravity_));
    installed().push_back(this);
    world_.addSystem(this);
    adoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
    world_.removeSystem(this);
    std::erase(installed(), this);
    for (auto& rs : bodies_) {
        removeBody(*rs);
        if (rs->active) rs->rigidbody->transform().unwatch();
        RigidbodyAccess::state(*rs->rigidbody) = nullptr;
    }
    for (auto& cb : colliders_) {
        removeColliderObject(*cb);
        cb->collider->transform().unwatch(*cb);
        ColliderAccess::body(*cb->collider) = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::of(const World& world) {
    for (auto it = installed().rbegin(); it != installed().rend(); ++it)
        if (&(*it)->world_ == &world) return *it;
    return nullptr;
}

int PhysicsWorld::bulletObjectCount() const {
    return dynamics_->getNumCollisionObjects();
}

void PhysicsWorld::reportNonFinite(const GameObject& object, const char* what) {
    Debug::Log("physics: object \"" + object.name + "\" has a non-finite " + what +
               "; it was kept out of the physics world");
}

void PhysicsWorld::adoptExisting() {
    for (std::size_t i = 0; i < world_.objects().size(); ++i) {
        GameObject& g = *world_.objects()[i];
        if (!g.activeInHierarchy()) continue;
        for (const auto& c : g.components()) {
            if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && r->enabled())
                rigidbodyEnabled(*r);
            else if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->enabled())
                colliderEnabled(*col);
        }
    }
}

// --- component hooks ------------------------------------------------------------------------

void PhysicsWorld::colliderEnabled(Collider& c) {
    structureChanged_ = true;
    if (ColliderAccess::body(c)) return;
    auto cb = std::make_unique<ColliderBody>();
    cb->collider = &c;
    cb->transform = &c.transform();
    cb->world = this;
    cb->key.shape = c.shape();
    cb->order = nextOrder_++;
    c.transform().watch(*cb);
    ColliderAccess::body(c) = cb.get();
    colliderChanged(*cb);
    colliders_.push_back(std::move(cb));
}

void ColliderBody::transformMoved(bool reshaped) {
    if (reshaped) this->reshaped = true;
    // A solid part on its body's own object moves with the body: only a new scale or parent
    // is news to it (the sync would find nothing else to do).
    if (!reshaped && !needsBuild && rider && !object &&
        &rider->rigidbody->gameObject() == &collider->gameObject())
        return;
    world->colliderChanged(*this);
}

void PhysicsWorld::colliderChanged(ColliderBody& cb) {
    if (cb.listed) return;
    cb.listed = true;
    listed_.push_back(&cb);
}

void PhysicsWorld::colliderDisabled(Collider& c, bool quiet) {
    structureChanged_ = true;
    ColliderBody* cb = ColliderAccess::body(c);
    if (!cb) return;
    removeColliderObject(*cb);
    detachFromRider(*cb);
    ColliderAccess::body(c) = nullptr;
    // In teardown (quiet) the object's transform is already gone (it is the first component
    // to go), so nothing is left to tell the watcher of a move.
    if (!quiet) c.transform().unwatch(*cb);
    if (cb->listed) std::erase(listed_, cb);
    std::erase_if(colliders_, [cb](const auto& p) { return p.get() == cb; });
    contacts_.drop(c, quiet);
}

namespace {
// What getComponentsInChildren<Collider>() would list: active objects, this one first.
void markCollidersToBuild(const GameObject& g) {
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components())
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            if (ColliderBody* cb = ColliderAccess::body(*col)) {
                cb->needsBuild = true;
                cb->world->colliderChanged(*cb);
            }
    for (std::size_t i = 0; i < g.transform().childCount(); ++i)
        markCollidersToBuild(g.transform().child(i).gameObject());
}
}  // namespace

RigidbodyState& PhysicsWorld::stateOf(Rigidbody& r) {
    RigidbodyState*& s = RigidbodyAccess::state(r);
    if (!s) {
        auto owned = std::make_unique<RigidbodyState>();
        owned->rigidbody = &r;
        owned->world = this;
        s = owned.get();
        bodies_.push_back(std::move(owned));
    }
    return *s;
}

void PhysicsWorld::rigidbodyEnabled(Rigidbody& r) {
    structureChanged_ = true;
    RigidbodyState& rs = stateOf(r);
    if (rs.active) return;
    rs.active = true;
    r.transform().watch();
    rs.needsBuild = true;
    // Colliders on this object and below now move with it. Walked in place: a spawned shot
    // enables its body mid-level, and a list of them would come from the heap each time.
    markCollidersToBuild(r.gameObject());
}

void PhysicsWorld::rigidbodyDisabled(Rigidbody& r) {
    leave(r, false);
}

void PhysicsWorld::leave(Rigidbody& r, bool teardown) {
    structureChanged_ = true;
    RigidbodyState* rs = RigidbodyAccess::state(r);
    if (!rs || !rs->active) return;
    rs->active = false;
    if (!teardown) r.transform().unwatch();
    removeBody(*rs);
    // Its colliders turn static, or join another body, at the next sync.
    for (ColliderBody* cb : rs->solids) {
        cb->rider = nullptr;
        cb->needsBuild = true;
        colliderChanged(*cb);
    }
    for (ColliderBody* cb : rs->triggers) {
        cb->rider = nullptr;
        cb->needsBuild = true;
        colliderChanged(*cb);
    }
    rs->solids.clear();
    rs->triggers.clear();
}

void PhysicsWorld::rigidbodyGone(Rigidbody& r, bool teardown) {
    RigidbodyState* rs = RigidbodyAccess::state(r);
    if (!rs) return;
    leave(r, teardown);
    RigidbodyAccess::state(r) = nullptr;
    std::erase_if(bodies_, [rs](const auto& p) { return p.get() == rs; });
}

RigidbodyState* PhysicsWorld::effectiveRigidbody(const Collider& c) const {
    Rigidbody* rb = c.attachedRigidbody();
    if (!rb || !rb->isActiveAndEnabled()) return nullptr;
    RigidbodyState* rs = RigidbodyAccess::state(*rb);
    return rs && rs->active && rs->world == this ? rs : nullptr;
}

// --- the step -------------------------------------------------------------------------------

void PhysicsWorld::syncFields() {
    for (auto& p : bodies_) {
        RigidbodyState& rs = *p;
        if (!rs.active || !rs.body) continue;
        const Rigidbody& r = *rs.rigidbody;
        if (r.isKinematic != rs.isKinematic || r.mass != rs.mass ||
            r.detectCollisions != rs.detectCollisions) {
            rs.needsBuild = true;
        } else if (r.constraints != rs.constraints || r.useGravity != rs.useGravity ||
                   r.drag != rs.drag || r.angularDrag != rs.angularDrag) {
            applyProps(rs);
        }
    }
}

void PhysicsWorld::syncColliders() {
    // Only the listed colliders, in creation order: a walk of every collider would reach the
    // same ones in that order, the rest having nothing to do. Building never adds, removes or
    // lists colliders. Only a change of parent can give a moved collider another body
    // unannounced (enabling or disabling one marks its colliders), so the costly look up the
    // hierarchy waits for one.
    if (listed_.empty()) return;
    syncing_.swap(listed_);
    if (syncing_.size() > 1)
        std::sort(syncing_.begin(), syncing_.end(),
                  [](const ColliderBody* a, const ColliderBody* b) { return a->order < b->order; });
    const bool reparented = Transform::hierarchyStamp() != syncedHierarchy_;
    for (ColliderBody* listed : syncing_) {
        ColliderBody& cb = *listed;
        cb.listed = false;
        const Collider& c = *cb.collider;
        const Transform& t = *cb.transform;
        const std::uint32_t stamp = t.watchedStamp();  // watched while in this world
        const bool moved = stamp != cb.stamp;
        const bool reshaped = cb.reshaped;
        cb.reshaped = false;
        if (!cb.needsBuild) {
            if (!sameFields(c, cb.key))
                cb.needsBuild = true;
            else if (!moved)
                continue;
            else if (reshaped && !(t.lossyScale() == cb.key.scale))
                cb.needsBuild = true;
            // A rigidbody on the collider's own object stays its rigidbody however the
            // hierarchy changes; otherwise a move may have been a change of parent.
            else if (reparented &&
                     !(cb.rider && &cb.rider->rigidbody->gameObject() == &c.gameObject()) &&
                     effectiveRigidbody(c) != cb.rider)
                cb.needsBuild = true;
        }
        if (cb.needsBuild) {
            buildCollider(cb);
            continue;
        }
        if (cb.object) {
            pushStatic(cb);
            continue;
        }
        // A solid part of a body: only its place relative to the body matters.
        cb.stamp = stamp;
        if (&c.gameObject() == &cb.rider->rigidbody->gameObject()) continue;
        btTransform rbFrame, f;
        if (frameOf(cb.rider->rigidbody->transform(), rbFrame) && colliderFrame(c, f) &&
            !sameTransform(rbFrame.inverse() * f, cb.localToBody))
            cb.rider->needsBuild = true;
    }
    syncing_.clear();
}

void PhysicsWorld::syncBodies() {
    for (auto& p : bodies_)
        if (p->active && (p->needsBuild || !p->body)) buildBody(*p);
}

void PhysicsWorld::pushBody(RigidbodyState& rs) {
    Rigidbody& r = *rs.rigidbody;
    btTransform frame;
    if (!frameOf(r.transform(), frame)) {
        if (!rs.reportedBadPose) reportNonFinite(r.gameObject(), "position or rotation");
        rs.reportedBadPose = true;
        return;
    }
    rs.reportedBadPose = false;
    rs.stamp = r.transform().changeStamp();
    const btTransform t = rs.offsetFree ? frame : frame * rs.bodyFromObject;
    btRigidBody& b = *rs.body;
    if (rs.isKinematic) {
        // Bullet derives the kinematic velocity from the last step's pose to this one.
        b.setWorldTransform(t);
    } else {
        b.setCenterOfMassTransform(t);
        b.setInterpolationWorldTransform(t);
        b.activate(true);
    }
    dynamics_->updateSingleAabb(&b);
}

void PhysicsWorld::pushStatic(ColliderBody& cb) {
    const Collider& c = *cb.collider;
    btTransform frame;
    if (!colliderFrame(c, frame)) {
        if (!cb.reportedBadPose) reportNonFinite(c.gameObject(), "position or rotation");
        cb.reportedBadPose = true;
        return;
    }
    cb.reportedBadPose = false;
    cb.stamp = c.transform().changeStamp();
    // Bullet does not wake what a static object leaves or reaches, so a crate resting on a
    // floor that code moves away would hang in the air: wake what the old and new places touch.
    // With no body asleep there is nothing to wake, and the two boxes are not worked out.
    const bool mayWake = sleepers_ != 0;
    btVector3 lo, hi;
    if (mayWake) {
        btVector3 newLo, newHi;
        cb.object->getCollisionShape()->getAabb(cb.object->getWorldTransform(), lo, hi);
        cb.object->getCollisionShape()->getAabb(frame, newLo, newHi);
        lo.setMin(newLo);
        hi.setMax(newHi);
    }
    cb.object->setWorldTransform(frame);
    dynamics_->updateSingleAabb(cb.object.get());
    if (mayWake) wakeBodiesWithin(lo, hi);
}

void PhysicsWorld::wakeBodiesWithin(const btVector3& lo, const btVector3& hi) {
    for (auto& p : bodies_) {
        btRigidBody* b = p->body.get();
        if (!b || b->isActive() || b->isStaticOrKinematicObject()) continue;
        btVector3 bLo, bHi;
        b->getAabb(bLo, bHi);
        if (TestAabbAgainstAabb2(lo, hi, bLo, bHi)) b->activate(true);
    }
}

void PhysicsWorld::syncTransforms() {
    for (auto& p : bodies_) {
        RigidbodyState& rs = *p;
        if (rs.body && rs.rigidbody->transform().changeStamp() != rs.stamp) pushBody(rs);
    }
}

void PhysicsWorld::syncStructure() {
    const Vector3 g = Physics::gravity();
    if (!(g == appliedGravity_)) {
        appliedGravity_ = g;
        dynamics_->setGravity(toBt(g));
    }
    syncFields();
    syncColliders();
    syncBodies();
    // Pushing a pose reads transforms and changes none, so these hold after the pushes too.
    syncedStamp_ = Transform::watchedChangeStamp();
    syncedHierarchy_ = Transform::hierarchyStamp();
    structureChanged_ = false;
}

void PhysicsWorld::syncAll() {
    syncStructure();
    syncTransforms();
}

void PhysicsWorld::syncForQuery() {
    if (structureChanged_ || !listed_.empty() || Transform::watchedChangeStamp() != syncedStamp_)
        syncAll();
}

void PhysicsWorld::pushAndApplyForces() {
    // A body's pose and its forces touch only that body and its broadphase entry, so each body
    // can have both before the next has either: Bullet sees the same calls for each body, in
    // the same order of bodies, as from a walk of all the poses and then one of all the forces.
    for (auto& p : bodies_) {
        RigidbodyState& rs = *p;
        if (rs.body && rs.rigidbody->transform().changeStamp() != rs.stamp) pushBody(rs);
        const Vector3 total = rs.force + rs.acceleration * rs.mass;
        rs.force = rs.acceleration = Vector3{};
        rs.stepVelocity = rs.body ? fromBt(rs.body->getLinearVelocity()) : Vector3{};
        if (!rs.body || rs.isKinematic || total == Vector3{}) continue;
        rs.body->applyCentralForce(toBt(total));
        rs.body->activate(true);
    }
}

void PhysicsWorld::pullBodies() {
    sleepers_ = 0;
    for (auto& p : bodies_) {
        RigidbodyState& rs = *p;
        if (!rs.body || rs.isKinematic) continue;
        if (!rs.body->isActive()) {
            ++sleepers_;
            continue;
        }
        btRigidBody& b = *rs.body;
        btTransform shifted;  // worked out only for a body off its object's origin
        if (!rs.offsetFree) shifted = b.getWorldTransform() * rs.objectFromBody;
        const btTransform& t = rs.offsetFree ? b.getWorldTransform() : shifted;
        Transform& tr = rs.rigidbody->transform();
        // Worked out once: the finiteness check and the write-back read the same rotation.
        const btQuaternion q = t.getRotation();
        if (!isFinite(t.getOrigin(), q) || !isFinite(b.getLinearVelocity()) ||
            !isFinite(b.getAngularVelocity())) {
            reportNonFinite(rs.rigidbody->gameObject(), "simulated pose");
            rs.velocity = rs.angularVelocity = Vector3{};
            rs.needsBuild = true;  // rebuilt from its transform, at rest
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        // A body that cannot turn keeps its rotation exactly, free of round-trip error.
        if ((rs.constraints & RigidbodyConstraints::FreezeRotation) !=
            RigidbodyConstraints::FreezeRotation)
            tr.setPositionAndRotation(fromBt(t.getOrigin()), fromBt(q));
        else
            tr.setPosition(fromBt(t.getOrigin()));
        rs.stamp = tr.changeStamp();
    }
}

void PhysicsWorld::fixedStep(float dt) {
    if (!(dt > 0.0f)) return;
    if (dt != lastDt_) {
        lastDt_ = dt;
        for (auto& p : bodies_)
            if (p->body) applyProps(*p);
    }
    syncStructure();
    pushAndApplyForces();
    dynamics_->stepSimulation(dt, 1, dt);
    pullBodies();
    contacts_.collect(*this, *dispatcher_);
    contacts_.deliver();
}

}  // namespace bl
