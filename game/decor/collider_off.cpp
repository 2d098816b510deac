#include "game/decor/collider_off.h"

#include "platform/physics.h"

namespace bl {

namespace {
constexpr float kPushUp = 50.0f;
constexpr float kCollideFor = 0.4f;
}  // namespace

// Start rather than Awake: the push needs the body to be in the physics world already.
void collider_off::Start() {
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>())
        body->AddForce(transform().up() * kPushUp);
    StartSequence(Wait_Stop());
}

Sequence collider_off::Wait_Stop() {
    co_await Seconds(kCollideFor);
    if (Collider* collider = gameObject().getComponent<Collider>()) collider->setEnabled(false);
}

}  // namespace bl
