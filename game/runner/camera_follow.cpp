#include "game/runner/camera_follow.h"

#include <cmath>

#include "platform/core/time.h"

namespace bl {

void camerafollow::Start() {
    Offset = camTransform->position() - Target->position();
}

// Smoothing starts from the follower's own object: it is the camera, so this is where the
// camera stands now.
void camerafollow::LateUpdate() {
    const Vector3 own = transform().position();
    const Vector3 target = Target->position();
    const Vector3 current{0.0f, own.y, own.z};
    const Vector3 goal{0.0f, target.y + Offset.y, target.z + Offset.z};
    camTransform->setPosition(
        Vector3::SmoothDamp(current, goal, velocity, SmoothTime, Time::deltaTime()));
}

void camerafollow::describe(Fields<camerafollow>& f) {
    f.field("Target", &camerafollow::Target)
        .field("camTransform", &camerafollow::camTransform)
        .field("SmoothTime", &camerafollow::SmoothTime);
}

std::string camerafollow::validate(const camerafollow& c) {
    if (!c.Target) return "Target is required (what the camera follows)";
    if (!c.camTransform) return "camTransform is required (the camera that is moved)";
    if (!std::isfinite(c.SmoothTime) || c.SmoothTime < 0.0f)
        return "SmoothTime must be a finite number of seconds, not negative";
    return {};
}

}  // namespace bl
