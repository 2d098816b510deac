/*
 * Steps one axis of the angles cached at Awake, then writes all three back, so rotation set
 * elsewhere is overwritten while it spins.
 */
#include "game/decor/spinners.h"

#include "platform/core/time.h"

namespace bl {

void Spinner::Awake() {
    angle = transform().localEulerAngles();
}

void Spinner::Update() {
    if (Time::timeScale() != 1.0f) return;
    float step = 0.0f;
    if (Left)
        step = Value;
    else if (right)
        step = -Value;
    else
        return;
    float& component = axis_ == 0 ? angle.x : axis_ == 1 ? angle.y : angle.z;
    component += step;
    transform().setLocalEulerAngles(angle);
}

}  // namespace bl
