#include "game/arithmetic/meter_reward_manager.h"

#include <cmath>

#include "game/level/play_area.h"

namespace bl {

float meterAngleFrom(float localZ) {
    return localZ > 180.0f ? localZ - 360.0f : localZ;
}

int meterMultiplierFor(float angle) {
    const float a = std::fabs(angle);
    if (a < 15.0f) return 5;
    if (a < 40.0f) return 4;
    if (a < 65.0f) return 3;
    return 2;
}

// Runs at the physics rate, so the multiplier follows the needle until its clip is stopped
// and then keeps the value of the resting angle.
void Meter_Reward_Manager::FixedUpdate() {
    Dir_Angle = meterAngleFrom(transform().localEulerAngles().z);
    if (playArea::instance) playArea::instance->VIDEO_MTR_Multiply = meterMultiplierFor(Dir_Angle);
}

void Meter_Reward_Manager::describe(Fields<Meter_Reward_Manager>& f) {
    f.field("Dir_Angle", &Meter_Reward_Manager::Dir_Angle);
}

}  // namespace bl
