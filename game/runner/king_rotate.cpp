#include "game/runner/king_rotate.h"

#include "platform/core/time.h"
#include "platform/input.h"

namespace bl {

namespace {
// Per frame, not per second: the idle spin was tuned that way.
constexpr float kIdleDegreesPerFrame = 0.3f;
}  // namespace

void KingRotate::Update() {
    Transform& t = transform();
    t.setLocalEulerAngles({0.0f, t.localEulerAngles().y + kIdleDegreesPerFrame, 0.0f});
}

// About the world's downward axis through the object itself, so dragging right turns the
// front to the left, and the object stays where it stands.
void KingRotate::OnMouseDrag() {
    const float degrees = Input::GetAxis("Mouse X") * rotationSpeed * Time::deltaTime();
    Transform& t = transform();
    t.setRotation(Quaternion::AngleAxis(degrees, Vector3::down()) * t.rotation());
}

}  // namespace bl
