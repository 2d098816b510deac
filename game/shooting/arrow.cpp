#include "game/shooting/arrow.h"

namespace bl {

void arrow::Start() {
    rb = gameObject().getComponent<Rigidbody>();
    faceFlight();
}

void arrow::Update() {
    faceFlight();
}

// At rest there is no direction to look along; the arrow keeps the heading it had.
void arrow::faceFlight() {
    if (!rb) return;
    const Vector3 v = rb->velocity();
    if (v.sqrMagnitude() < 1.0e-8f) return;
    transform().setRotation(Quaternion::LookRotation(v));
}

void arrow::OnCollisionEnter(Collision&) {
    if (rb) rb->constraints = RigidbodyConstraints::FreezeAll;
}

}  // namespace bl
