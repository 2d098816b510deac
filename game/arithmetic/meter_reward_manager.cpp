#include "game/arithmetic/meter_reward_manager.h"

#include <cmath>

#include "game/level/play_area.h"
#include "platform/ui.h"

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

bool meterBandLit(float angle, int multiplier, int side) {
    if (meterMultiplierFor(angle) != multiplier) return false;
    if (side == 0) return true;
    // Positive angles turn the needle to the left.
    return side < 0 ? angle > 0.0f : angle < 0.0f;
}

// Reads the needle's drawn angle, not the physics-rate copy, so the light never lags the
// needle on screen.
void Meter_Band::LateUpdate() {
    Text* text = gameObject().getComponent<Text>();
    if (!text || !needle) return;
    const float angle = meterAngleFrom(needle->transform().localEulerAngles().z);
    text->color = meterBandLit(angle, multiplier, side) ? lit : unlit;
}

void Meter_Band::describe(Fields<Meter_Band>& f) {
    f.field("needle", &Meter_Band::needle)
        .field("multiplier", &Meter_Band::multiplier)
        .field("side", &Meter_Band::side)
        .field("lit", &Meter_Band::lit)
        .field("unlit", &Meter_Band::unlit);
}

std::string Meter_Band::validate(const Meter_Band& b) {
    if (!b.needle) return "needle is required (the meter's needle the band follows)";
    if (b.multiplier < 2 || b.multiplier > 5) return "multiplier must be 2 to 5";
    if (b.side < -1 || b.side > 1) return "side must be -1 (left), 0 (middle) or 1 (right)";
    return {};
}

void Meter_Reward_Manager::describe(Fields<Meter_Reward_Manager>& f) {
    f.field("Dir_Angle", &Meter_Reward_Manager::Dir_Angle);
}

}  // namespace bl
