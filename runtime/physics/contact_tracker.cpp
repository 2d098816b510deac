#include "runtime/physics/contact_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "runtime/physics/body_state.h"
#include "runtime/physics/bullet_convert.h"

namespace bl {

namespace {
constexpr std::size_t kPointsRoom = 8;
}  // namespace

namespace {

// The collider a manifold point belongs to: a compound body names its child by index.
ColliderBody* colliderAt(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kTagCollider) return static_cast<ColliderBody*>(o->getUserPointer());
    if (o->getUserIndex() != kTagRigidbody) return nullptr;
    auto* rs = static_cast<RigidbodyState*>(o->getUserPointer());
    if (rs->solids.size() == 1) return rs->solids[0];
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < rs->solids.size())
        return rs->solids[static_cast<std::size_t>(childIndex)];
    return nullptr;
}

// One side of a manifold: false for a body of several solids, whose points each name the
// child they touch; otherwise true, with the one collider of that side (or null).
bool singleSide(const btCollisionObject* o, ColliderBody*& single) {
    single = nullptr;
    const int tag = o->getUserIndex();
    if (tag == kTagCollider) {
        single = static_cast<ColliderBody*>(o->getUserPointer());
    } else if (tag == kTagRigidbody) {
        const auto& solids = static_cast<const RigidbodyState*>(o->getUserPointer())->solids;
        if (solids.size() > 1) return false;
        if (solids.size() == 1) single = solids[0];
    }
    return true;
}

// Whether the collider's object, or its body's, has ever had a behaviour with callbacks of
// this kind (see GameObject::callbackBitsEver).
bool listens(const ColliderBody& c, bool trigger) {
    const std::uint8_t bit = trigger ? kHasTriggerCallbacks : kHasCollisionCallbacks;
    if (c.collider->gameObject().callbackBitsEver() & bit) return true;
    return c.rider && (c.rider->rigidbody->gameObject().callbackBitsEver() & bit);
}

bool isDynamic(const ColliderBody& c) {
    return c.rider && !c.rider->isKinematic;
}

// Taken before the step: after it the solver has already undone the impact.
Vector3 velocityOf(const ColliderBody& c) {
    return c.rider ? c.rider->stepVelocity : Vector3{};
}

// The body the collider moves with: known in the world; a collider that has just left asks the
// hierarchy.
Rigidbody* bodyOf(Collider& self) {
    const ColliderBody* cb = ColliderAccess::body(self);
    return cb ? (cb->rider ? cb->rider->rigidbody : nullptr) : self.attachedRigidbody();
}

// Whether forEachReceiver could find anyone: most events of a listened pair have one side where
// nothing has ever listened (the ground under the runner), and that side costs no walk.
bool mayReceive(Collider& self, std::uint8_t bit) {
    if (self.gameObject().callbackBitsEver() & bit) return true;
    Rigidbody* rb = bodyOf(self);
    return rb && (rb->gameObject().callbackBitsEver() & bit);
}

template <class Fn>
void forEachReceiver(Collider& self, std::uint8_t bit, Fn&& fn) {
    auto visit = [&](GameObject& g) {
        if (!(g.callbackBitsEver() & bit)) return;  // nothing here has ever listened
        // Index walk: a callback may add components; destroys are deferred to the frame's end.
        for (std::size_t i = 0; i < g.components().size(); ++i) {
            Component* c = g.components()[i].get();
            if (!c->isBehaviour()) continue;
            auto& b = static_cast<Behaviour&>(*c);
            if ((b.callbackBits() & bit) && b.isActiveAndEnabled()) fn(b);
        }
    };
    GameObject& own = self.gameObject();
    visit(own);
    // Asked after the own object's callbacks, which may have moved the collider.
    Rigidbody* rb = bodyOf(self);
    if (rb && &rb->gameObject() != &own) visit(rb->gameObject());
}

}  // namespace

// Room for a busy level's contacts from the start, so the lists do not grow (and take from the
// heap) in the middle of play the first time a step holds more contacts than any before it.
ContactTracker::ContactTracker() {
    constexpr std::size_t kPairs = 256, kPoints = 1024;
    touching_.reserve(kPairs);
    found_.reserve(kPairs);
    events_.reserve(kPairs);
    points_.reserve(kPoints);
    sortedPoints_.reserve(kPoints);
}

void ContactTracker::clear() {
    touching_.clear();
    events_.clear();
}

void ContactTracker::collect(PhysicsWorld& /*physics*/, btCollisionDispatcher& dispatcher) {
    found_.clear();
    points_.clear();
    // Points [from, to) of a manifold between two colliders, as one found pair.
    // Inlined at both calls: the common one runs for every manifold of every step.
    auto add = [this](ColliderBody * c0, ColliderBody * c1, const btPersistentManifold& manifold,
                      int from, int to) __attribute__((always_inline)) {
        if (!c0 || !c1 || c0 == c1) return;
        if (c0->rider && c0->rider == c1->rider) return;  // parts of one body
        const bool trigger = c0->key.isTrigger || c1->key.isTrigger;
        if (trigger ? !(c0->rider || c1->rider) : !(isDynamic(*c0) || isDynamic(*c1))) return;
        ColliderBody* a = c0;
        ColliderBody* b = c1;
        std::uint64_t serialA = a->collider->serial(), serialB = b->collider->serial();
        float towardsA = 1.0f;  // manifold normals point from body1 towards body0
        if (serialA > serialB) {
            std::swap(a, b);
            std::swap(serialA, serialB);
            towardsA = -1.0f;
        }
        Pair& pair = found_.emplace_back();
        pair.key = {serialA, serialB};
        pair.kind = trigger ? ContactKind::Trigger : ContactKind::Collision;
        pair.a = a->collider;
        pair.b = b->collider;
        pair.velocityA = velocityOf(*a);
        pair.velocityB = velocityOf(*b);
        pair.listened = listens(*a, trigger) || listens(*b, trigger);
        pair.firstPoint = static_cast<std::uint32_t>(points_.size());
        float deepest = manifold.getContactPoint(from).getDistance();
        // Only a report reads the points, and a pair nobody listens to sends none: its depth
        // is all that decides its enter, stay and exit.
        if (!pair.listened) {
            for (int j = from; j < to; ++j)
                deepest = std::min(deepest, manifold.getContactPoint(j).getDistance());
            pair.deepest = deepest;
            return;
        }
        pair.pointCount = static_cast<std::uint32_t>(to - from);
        for (int j = from; j < to; ++j) {
            const btManifoldPoint& p = manifold.getContactPoint(j);
            deepest = std::min(deepest, p.getDistance());
            const Vector3 point =
                (fromBt(p.getPositionWorldOnA()) + fromBt(p.getPositionWorldOnB())) * 0.5f;
            points_.push_back({point, fromBt(p.m_normalWorldOnB) * towardsA, p.getDistance()});
        }
        pair.deepest = deepest;
    };
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* all = dispatcher.getInternalManifoldPointer();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = all[m];
        const int n = manifold->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        ColliderBody *single0 = nullptr, *single1 = nullptr;
        // Evaluated in full: the second side's collider is needed whenever the first is single.
        const bool whole0 = singleSide(o0, single0);
        const bool whole1 = singleSide(o1, single1);
        if (whole0 && whole1) {
            // One collider on each side: the whole manifold is one pair.
            add(single0, single1, *manifold, 0, n);
        } else {
            // A compound body's points each name the child they touch.
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& p = manifold->getContactPoint(j);
                add(colliderAt(o0, p.m_index0), colliderAt(o1, p.m_index1), *manifold, j, j + 1);
            }
        }
        // A trigger manifold keeps its last point after the other side has left, which would
        // make the exit a step late; it is rebuilt from scratch each step. Sleeping pairs are
        // not re-tested, so theirs are kept.
        const bool triggerManifold = !o0->hasContactResponse() || !o1->hasContactResponse();
        if (triggerManifold && (o0->isActive() || o1->isActive())) manifold->clearManifold();
    }

    // Ordered by pair, then by when each point was found: the order a stable sort gives, without
    // the scratch buffer a stable sort takes from the heap every step.
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) {
        return x.key < y.key || (x.key == y.key && x.firstPoint < y.firstPoint);
    });
    // Pairs found more than once (a compound body's points) merge in place, their points
    // gathered in that order. Most steps have none, and each pair's points are already together.
    bool repeated = false;
    for (std::size_t r = 1; r < found_.size() && !repeated; ++r)
        repeated = found_[r].key == found_[r - 1].key;
    if (repeated) {
        sortedPoints_.clear();
        std::size_t merged = 0;
        for (std::size_t r = 0; r < found_.size(); ++r) {
            const Pair& f = found_[r];
            const std::uint32_t from = f.firstPoint, count = f.pointCount;
            if (merged == 0 || !(found_[merged - 1].key == f.key)) {
                if (merged != r) found_[merged] = f;
                found_[merged].firstPoint = static_cast<std::uint32_t>(sortedPoints_.size());
                found_[merged].pointCount = 0;
                ++merged;
            }
            Pair& m = found_[merged - 1];
            m.deepest = std::min(m.deepest, f.deepest);
            if (count == 0) continue;
            sortedPoints_.insert(sortedPoints_.end(), points_.begin() + from,
                                 points_.begin() + from + count);
            m.pointCount += count;
        }
        found_.resize(merged);
        std::swap(points_, sortedPoints_);
    }

    // Diff against the previous step, in key order. The pairs still touching are packed to
    // the front of the found list, which then becomes the touching list.
    events_.clear();
    std::size_t i = 0, j = 0, kept = 0;
    auto keep = [this, &kept](std::size_t at) {
        if (kept != at) found_[kept] = found_[at];
        ++kept;
    };
    while (i < touching_.size() || j < found_.size()) {
        if (j == found_.size() || (i < touching_.size() && touching_[i].key < found_[j].key)) {
            events_.push_back({touching_[i++], Phase::Exit});
            continue;
        }
        const std::size_t at = j++;
        const Pair& now = found_[at];
        const bool wasTouching = i < touching_.size() && touching_[i].key == now.key;
        if (wasTouching) {
            const Pair& before = touching_[i++];
            if (before.kind == now.kind && now.deepest < kStayDistance) {
                // Most touching pairs have nobody listening on either side: no stay to send.
                if (now.listened) events_.push_back({now, Phase::Stay});
                keep(at);
                continue;
            }
            events_.push_back({before, Phase::Exit});
        }
        if (now.deepest <= kEnterDistance) {
            events_.push_back({now, Phase::Enter});
            keep(at);
        }
    }
    found_.resize(kept);
    std::swap(touching_, found_);
}

void ContactTracker::deliver() {
    // Index walk: nothing a callback does adds events to this list.
    for (std::size_t i = 0; i < events_.size(); ++i)
        send(events_[i], events_[i].phase != Phase::Exit);
    events_.clear();
}

void ContactTracker::drop(const Collider& c, bool quiet) {
    const std::uint64_t s = c.serial();
    RecycledVector<Event> exits;  // a shot or shard leaving the world mid-level
    for (const Pair& p : touching_)
        if (p.key.lo == s || p.key.hi == s) {
            exits.push_back({p, Phase::Exit});
            exits.back().pair.pointCount = 0;
        }
    if (exits.empty()) return;
    std::erase_if(touching_, [s](const Pair& p) { return p.key.lo == s || p.key.hi == s; });
    if (quiet) return;
    for (const Event& e : exits) send(e, false);
}

void ContactTracker::send(const Event& e, bool requireInWorld) {
    auto live = [&](Collider*& a, Collider*& b) {
        a = e.pair.a.get();
        b = e.pair.b.get();
        if (!a || !b) return false;
        return !requireInWorld || (ColliderAccess::body(*a) && ColliderAccess::body(*b));
    };
    Collider *a = nullptr, *b = nullptr;
    if (!live(a, b)) return;
    sendTo(*a, *b, e, true);
    // The first side's callbacks may have taken either collider out of the world; its exits
    // have then been delivered already.
    if (!live(a, b)) return;
    sendTo(*b, *a, e, false);
}

void ContactTracker::sendTo(Collider& self, Collider& other, const Event& e, bool selfIsA) {
    const bool trigger = e.pair.kind == ContactKind::Trigger;
    if (!mayReceive(self, trigger ? kHasTriggerCallbacks : kHasCollisionCallbacks)) return;
    if (trigger) {
        forEachReceiver(self, kHasTriggerCallbacks, [&](Behaviour& b) {
            switch (e.phase) {
                case Phase::Enter:
                    b.OnTriggerEnter(other);
                    break;
                case Phase::Stay:
                    b.OnTriggerStay(other);
                    break;
                case Phase::Exit:
                    b.OnTriggerExit(other);
                    break;
            }
        });
        return;
    }
    // A callback may disable a collider, which delivers its exits from inside this call, so each
    // depth of delivery has its own reused report: no heap work per contact once warm.
    if (collisionDepth_ == collisionScratch_.size()) {
        collisionScratch_.push_back(std::make_unique<Collision>());
        // A pair's points rarely pass a few; room for them now, not at a busier contact.
        collisionScratch_.back()->contacts.reserve(kPointsRoom);
    }
    Collision& collision = *collisionScratch_[collisionDepth_];
    ++collisionDepth_;
    struct DepthGuard {
        std::size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{collisionDepth_};
    collision.contacts.clear();
    bool built = false;
    forEachReceiver(self, kHasCollisionCallbacks, [&](Behaviour& b) {
        if (!built) {
            built = true;
            collision.collider = &other;
            // The body it moves with in the world is known; only one outside a body asks the
            // hierarchy (a disabled rigidbody above it is still its attached one).
            const ColliderBody* ob = ColliderAccess::body(other);
            collision.rigidbody =
                ob && ob->rider ? ob->rider->rigidbody : other.attachedRigidbody();
            collision.gameObject = &other.gameObject();
            collision.relativeVelocity =
                selfIsA ? e.pair.velocityB - e.pair.velocityA : e.pair.velocityA - e.pair.velocityB;
            if (e.phase != Phase::Exit) {
                for (std::uint32_t k = 0; k < e.pair.pointCount; ++k) {
                    const RawPoint& p = points_[e.pair.firstPoint + k];
                    collision.contacts.push_back(
                        {p.point, selfIsA ? p.normalTowardsA : -p.normalTowardsA, p.distance});
                }
            }
        }
        switch (e.phase) {
            case Phase::Enter:
                b.OnCollisionEnter(collision);
                break;
            case Phase::Stay:
                b.OnCollisionStay(collision);
                break;
            case Phase::Exit:
                b.OnCollisionExit(collision);
                break;
        }
    });
}

}  // namespace bl
