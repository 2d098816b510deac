/*
 * Moves the camera after its target and widens its view on narrow screens. Start records the
 * scene's own spacing and view angle, and LateUpdate works from those two records each frame.
 */
#include "game/runner/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/core/time.h"

namespace bl {

// The view angle is saved because LateUpdate overwrites it: feeding the widened value back in
// would make it the new minimum, and the view could not narrow again. Without a camera component
// ownView_ stays 0 and the widening is skipped.
void camerafollow::Start() {
    Offset = camTransform->position() - Target->position();
    if (const Camera* camera = camTransform->gameObject().getComponent<Camera>())
        ownView_ = camera->fieldOfView;
}

float camerafollow::viewAngleFor(float fieldOfView, float widthAngle, float aspect) {
    if (widthAngle <= 0.0f || aspect <= 0.0f || !std::isfinite(aspect)) return fieldOfView;
    // Dividing the half-width tangent by the aspect gives the half-height one. For 60 degrees
    // across at aspect 0.5, 0.577 / 0.5 = 1.155, about 98 degrees; at 0.4 the result, about 111,
    // is cut to 100.
    const float half = std::atan(std::tan(widthAngle * 0.5f * Mathf::Deg2Rad) / aspect);
    // Past 100 degrees the picture bends more than it shows.
    return std::clamp(2.0f * half * Mathf::Rad2Deg, fieldOfView, std::max(fieldOfView, 100.0f));
}

// Smoothing starts from the follower's own object: it is the camera, so this is where the
// camera stands now.
void camerafollow::LateUpdate() {
    const Vector3 own = transform().position();
    const Vector3 target = Target->position();
    const Vector3 current{0.0f, own.y, own.z};
    const Vector3 goal{0.0f, target.y + Offset.y, target.z + Offset.z};
    // SmoothDamp keeps its speed in velocity between frames, so nothing else should reset it
    // mid-run.
    camTransform->setPosition(
        Vector3::SmoothDamp(current, goal, velocity, SmoothTime, Time::deltaTime()));
    // The window can change shape at any frame.
    if (Camera* camera = camTransform->gameObject().getComponent<Camera>();
        camera && ownView_ > 0.0f)
        camera->fieldOfView = viewAngleFor(ownView_, minWidthAngle, camera->aspect());
}

void camerafollow::describe(Fields<camerafollow>& f) {
    f.field("Target", &camerafollow::Target)
        .field("camTransform", &camerafollow::camTransform)
        .field("SmoothTime", &camerafollow::SmoothTime)
        .field("minWidthAngle", &camerafollow::minWidthAngle);
}

std::string camerafollow::validate(const camerafollow& c) {
    if (!c.Target) return "Target is required (what the camera follows)";
    if (!c.camTransform) return "camTransform is required (the camera that is moved)";
    if (!std::isfinite(c.SmoothTime) || c.SmoothTime < 0.0f)
        return "SmoothTime must be a finite number of seconds, not negative";
    // At 180 the half angle would be 90 degrees, where the tangent has no usable value.
    if (!std::isfinite(c.minWidthAngle) || c.minWidthAngle < 0.0f || c.minWidthAngle >= 180.0f)
        return "minWidthAngle must be degrees from 0 to under 180";
    return {};
}

}  // namespace bl
