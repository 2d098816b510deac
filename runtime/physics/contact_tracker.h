// Turns Bullet's contact manifolds into enter / stay / exit events per collider pair.
//
// Design note. A pair is keyed by the two collider serials (lower first); the touching pairs
// of a step are kept sorted by key and diffed against the previous step's, so events come out
// in key order however Bullet happens to store its manifolds. Bullet keeps points a little
// apart as well (its contact margin), and the solver brings a resting body to exactly zero
// distance: enter needs a point within kEnterDistance, and a pair then stays touching while its
// deepest point is within kStayDistance, so a resting body does not flicker between exit and
// enter. Events of a step are
// buffered and delivered after the whole step is read, with liveness checked first: a callback
// may disable or destroy a collider that a later event names.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics.h"

class btCollisionDispatcher;

namespace bl {

class PhysicsWorld;
struct ColliderBody;

enum class ContactKind : std::uint8_t { Trigger, Collision };

class ContactTracker {
  public:
    ContactTracker();
    // Deepest point distance that starts a contact and the one that keeps it.
    static constexpr float kEnterDistance = 1e-3f;
    static constexpr float kStayDistance = 0.01f;

    // Reads the manifolds of the step just taken and queues its events.
    void collect(PhysicsWorld& physics, btCollisionDispatcher& dispatcher);
    void deliver();
    // The collider leaves the world: its pairs end now, with exits delivered at once to both
    // sides unless `quiet`.
    void drop(const Collider& c, bool quiet);
    void clear();
    std::size_t touchingCount() const { return touching_.size(); }

  private:
    struct Key {
        std::uint64_t lo = 0, hi = 0;
        // Spelled out: the defaulted three-way form costs more per comparison than the rest
        // of a pair's handling, and a step compares keys many times.
        bool operator<(const Key& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
        bool operator==(const Key& o) const { return lo == o.lo && hi == o.hi; }
    };
    struct RawPoint {
        Vector3 point;
        Vector3 normalTowardsA;  // from b towards a
        float distance = 0;
    };
    struct Pair {
        Key key;
        ContactKind kind = ContactKind::Trigger;
        bool listened = true;  // a behaviour with callbacks of this kind is on either side
        Ref<Collider> a, b;    // a has the lower serial
        Vector3 velocityA, velocityB;
        float deepest = 0;
        std::uint32_t firstPoint = 0, pointCount = 0;
    };
    enum class Phase : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        Pair pair;
        Phase phase;
    };

    void send(const Event& e, bool requireInWorld);
    void sendTo(Collider& self, Collider& other, const Event& e, bool selfIsA);

    std::vector<Pair> touching_;        // sorted by key: the pairs touching after the last step
    std::vector<Pair> found_;           // scratch of the step being read
    std::vector<Pair> sorted_;          // the same, sorted
    std::vector<std::uint32_t> order_;  // positions in found_, sorted by key
    std::vector<RawPoint> points_;
    std::vector<RawPoint> sortedPoints_;
    std::vector<Event> events_;
    std::vector<std::unique_ptr<Collision>> collisionScratch_;  // one per nesting depth
    std::size_t collisionDepth_ = 0;
};

}  // namespace bl
