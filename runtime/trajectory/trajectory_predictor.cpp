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
    Vector3 p = start;
    Vector3 v = velocity;
    for (int i = 0; i < iterationLimit; ++i) {
        v = v * damping + gravity * dt;
        const Vector3 next = p + v * dt;
        const Vector3 segment = next - p;
        const float length = segment.magnitude();
        if (length > 1.0e-6f) {
            RaycastHit hit;
            if (Physics::Raycast(p, segment, hit, length, raycastMask)) {
                hit_ = hit;
                hitSomething_ = true;
                points_.push_back(hit.point);
                break;
            }
        }
        p = next;
        points_.push_back(p);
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
