// The trajectory predictor: the projectile is stepped the way the physics world moves a body
// (the velocity damped by its drag, then gravity added, then the position moved), so at the
// physics step the predicted points are where a fired ball will be. Each interval is cast as a
// ray, so a thin wall between two points still stops the path.
#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/trajectory.h"
#include "runtime/core/world.h"
#include "runtime/physics/physics_world.h"

namespace bl {

namespace {
// A nonsense accuracy still gives a path of sane steps rather than none or millions.
float stepSeconds(float accuracy) {
    if (!std::isfinite(accuracy)) return 0.02f;
    return std::clamp((1.0f - accuracy) * 10.0f, 1.0e-4f, 1.0f);
}

int castStretch(const Vector3* points, int count, RaycastHit& hit, int mask, bool sync) {
    if (sync) return Physics::RaycastPath(points, count, hit, mask);
    World* world = World::current();
    PhysicsWorld* physics = world ? PhysicsWorld::of(*world) : nullptr;
    return physics ? physics->raycastPath(points, count, &hit, mask, false) : -1;
}
}  // namespace

void TrajectoryPredictor::Predict3D(Vector3 start, Vector3 velocity, Vector3 gravity,
                                    float linearDrag) {
    request_ = {start, velocity, gravity, linearDrag, drawDebugOnPrediction};
    pending_ = true;
    points_.clear();
    points_.push_back(start);
    hit_ = RaycastHit{};
    hitSomething_ = false;
    if (drawDebugOnPrediction) {
        line_.width = lineWidth;
        line_.material = lineMaterial;
        line_.textureTilingMult = textureTilingMult;
        line_.shownUntil = Time::unscaledTime() + debugLineDuration;
    } else {
        line_.points.clear();
        line_.shownUntil = -1.0f;
        if (endPointMarker) endPointMarker->setActive(false);
    }
    if (watched) {
        castPath(true);
        return;
    }
    // The casts would have brought the physics world up to date first: that happens now
    // whether or not they are made, so an unread path leaves the world's steps as they were.
    if (iterationLimit > 0) Physics::SyncTransforms();
    if (drawDebugOnPrediction && endPointMarker) endPointMarker->setActive(true);
}

const TrajectoryPredictor& TrajectoryPredictor::settled() const {
    if (pending_) const_cast<TrajectoryPredictor*>(this)->castPath(false);
    return *this;
}

void TrajectoryPredictor::castPath(bool sync) {
    if (!pending_) return;
    pending_ = false;
    const Request& r = request_;
    const float dt = stepSeconds(accuracy);
    const float damping = r.linearDrag > 0.0f ? 1.0f / (1.0f + r.linearDrag * dt) : 1.0f;
    // The path is stepped a stretch at a time and each stretch cast as one path: the same casts
    // as one per interval, without a walk of the whole world for each. Points stepped past the
    // hit are dropped.
    constexpr int kStretch = 16;
    Vector3 stretch[kStretch + 1];
    stretch[0] = r.start;
    int n = 0;
    Vector3 v = r.velocity;
    for (int i = 0; i < iterationLimit; ++i) {
        v = v * damping + r.gravity * dt;
        stretch[n + 1] = stretch[n] + v * dt;
        ++n;
        if (n < kStretch && i + 1 < iterationLimit) continue;
        RaycastHit hit;
        const int segment = castStretch(stretch, n + 1, hit, raycastMask, sync);
        const int reached = segment >= 0 ? segment : n;
        points_.insert(points_.end(), stretch + 1, stretch + 1 + reached);
        if (segment >= 0) {
            hit_ = hit;
            hitSomething_ = true;
            points_.push_back(hit.point);
            break;
        }
        stretch[0] = stretch[n];
        n = 0;
    }
    if (!r.draw) return;
    line_.points = points_;
    if (endPointMarker) {
        endPointMarker->transform().setPosition(points_.back());
        endPointMarker->setActive(true);
    }
}

bool TrajectoryPredictor::pathMayMeet(const Box* boxes, int count, float slack) const {
    if (!pending_) return true;
    if (count <= 0) return false;
    const Request& r = request_;
    // Stepped exactly as castPath steps it, so the points are the ones it would cast between.
    const float dt = stepSeconds(accuracy);
    const float damping = r.linearDrag > 0.0f ? 1.0f / (1.0f + r.linearDrag * dt) : 1.0f;
    float floor = boxes[0].lo.y;
    bool byZ = true;  // boxes given by their near end: while the flight only goes on in z,
                      // boxes it has passed are dropped and those beyond the segment skipped
    for (int k = 1; k < count; ++k) {
        floor = std::min(floor, boxes[k].lo.y);
        byZ = byZ && !(boxes[k].lo.z < boxes[k - 1].lo.z);
    }
    floor -= slack;
    int first = 0;
    // A hit lies on a segment, so within the segment's bounds; a flight gone strange (not
    // finite) is answered yes, for the cast to judge.
    const auto meets = [&](Vector3 a, Vector3 b) {
        if (!a.isFinite() || !b.isFinite()) return true;
        // Most of a flight is on its way to the nearest box: going on in z and still short of
        // it, the segment meets none, as the full test below would find.
        if (byZ && first < count && !(b.z < a.z) && boxes[first].lo.z > b.z + slack &&
            !(boxes[first].hi.z < a.z - slack))
            return false;
        const Vector3 lo{std::min(a.x, b.x) - slack, std::min(a.y, b.y) - slack,
                         std::min(a.z, b.z) - slack};
        const Vector3 hi{std::max(a.x, b.x) + slack, std::max(a.y, b.y) + slack,
                         std::max(a.z, b.z) + slack};
        if (byZ && b.z < a.z) {
            byZ = false;
            first = 0;
        }
        if (byZ)
            while (first < count && boxes[first].hi.z < lo.z) ++first;
        for (int k = first; k < count; ++k) {
            const Box& box = boxes[k];
            if (byZ && box.lo.z > hi.z) break;
            if (lo.x <= box.hi.x && hi.x >= box.lo.x && lo.y <= box.hi.y && hi.y >= box.lo.y &&
                lo.z <= box.hi.z && hi.z >= box.lo.z)
                return true;
        }
        return false;
    };
    Vector3 a = r.start;
    // A path of no steps is its start alone, and that is where its marker goes.
    if (iterationLimit <= 0) return meets(a, a);
    Vector3 v = r.velocity;
    for (int i = 0; i < iterationLimit; ++i) {
        v = v * damping + r.gravity * dt;
        const Vector3 b = a + v * dt;
        if (meets(a, b)) return true;
        // Past every box, or falling under the lowest with nothing to lift it: nothing later
        // comes back to one.
        if (byZ && first == count && v.z >= 0.0f && r.gravity.z >= 0.0f) return false;
        if (b.y < floor && v.y <= 0.0f && r.gravity.y <= 0.0f) return false;
        a = b;
    }
    return false;
}

// A small allowance so a line drawn for exactly one frame is still up when that frame ends.
bool TrajectoryPredictor::lineVisible() const {
    settled();
    return !line_.points.empty() && Time::unscaledTime() <= line_.shownUntil + 1.0e-5f;
}

}  // namespace bl
