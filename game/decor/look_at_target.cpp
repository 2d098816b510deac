/*
 * Turns the object towards _target on every update; the target is used without a null test, so
 * validate demands one.
 */
#include "game/decor/look_at_target.h"

namespace bl {

void LookAtTarget::Update() {
    Transform& t = transform();
    t.LookAt(_target->position(), Vector3::up());
    // Keeps the heading and drops the tilt: (20, 75, 0) becomes (0, 75, 0).
    if (Only_Y) t.setEulerAngles({0.0f, t.eulerAngles().y, 0.0f});
}

void LookAtTarget::describe(Fields<LookAtTarget>& f) {
    f.field("_target", &LookAtTarget::_target).field("Only_Y", &LookAtTarget::Only_Y);
}

std::string LookAtTarget::validate(const LookAtTarget& l) {
    return l._target ? std::string() : "_target must name the point to face";
}

}  // namespace bl
