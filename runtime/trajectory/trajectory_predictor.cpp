// The trajectory predictor: the projectile is stepped the way the physics world moves a body
// (the velocity damped by its drag, then gravity added, then the position moved), so at the
// physics step the predicted points are where a fired ball will be. Each interval is cast as a
// ray, so a thin wall between two points still stops the path.
#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/trajectory.h"

namespace bl {

namespace {
// A nonsense accuracy still gives a path of sane steps rather than none or millions.
float stepSeconds(float accuracy) {
    if (!std::isfinite(accuracy)) return 0.02f;
    return std::clamp((1.0f - accuracy) * 10.0f, 1.0e-4f, 1.0f);
}
}  // namespace

void TrajectoryPredictor::Predict3D(Vector3 start, Vector3 velocity, Vector3 gravity,
                                    float linearDrag) {
    points_.clear();
    points_.push_back(start);
    hit_ = RaycastHit{};
    hitSomething_ = false;

    const float dt = stepSeconds(accuracy);
    const float damping = linearDrag > 0.0f ? 1.0f / (1.0f + linearDrag * dt) : 1.0f;
    // The path is stepped a stretch at a time and each stretch cast as one path: the same casts
    // as one per interval, without a walk of the whole world for each. Points stepped past the
    // hit are dropped.
    constexpr int kStretch = 16;
    Vector3 stretch[kStretch + 1];
    stretch[0] = start;
    int n = 0;
    Vector3 v = velocity;
    for (int i = 0; i < iterationLimit; ++i) {
        v = v * damping + gravity * dt;
        stretch[n + 1] = stretch[n] + v * dt;
        ++n;
        if (n < kStretch && i + 1 < iterationLimit) continue;
        RaycastHit hit;
        const int segment = Physics::RaycastPath(stretch, n + 1, hit, raycastMask);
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

    if (drawDebugOnPrediction) {
        line_.points = points_;
        line_.width = lineWidth;
        line_.material = lineMaterial;
        line_.textureTilingMult = textureTilingMult;
        line_.shownUntil = Time::unscaledTime() + debugLineDuration;
        if (endPointMarker) {
            endPointMarker->transform().setPosition(points_.back());
            endPointMarker->setActive(true);
        }
    } else {
        line_.points.clear();
        line_.shownUntil = -1.0f;
        if (endPointMarker) endPointMarker->setActive(false);
    }
}

// A small allowance so a line drawn for exactly one frame is still up when that frame ends.
bool TrajectoryPredictor::lineVisible() const {
    return !line_.points.empty() && Time::unscaledTime() <= line_.shownUntil + 1.0e-5f;
}

}  // namespace bl
