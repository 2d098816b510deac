// The needle of the reward meter on the win dialog. A clip swings it; where it points picks
// the rewarded video's multiplier, highest in the middle of the scale.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/math.h"
#include "platform/reflection.h"

namespace bl {

class Meter_Reward_Manager final : public Behaviour {
  public:
    BL_TYPE(Meter_Reward_Manager)

    float Dir_Angle = 0.0f;  // degrees in (-180, 180], 0 at the centre of the scale

    void FixedUpdate() override;

    static void describe(Fields<Meter_Reward_Manager>& f);
};

// On a band's Text of the meter's scale: lit while the needle points into the band, so the
// band that shines is the one the video button pays. `side` is where the band lies: -1 left
// of the centre (the needle turned the positive way), 1 right, 0 the middle.
class Meter_Band final : public Behaviour {
  public:
    BL_TYPE(Meter_Band)
    Ref<Meter_Reward_Manager> needle;
    int multiplier = 5;
    int side = 0;
    Color lit{1.0f, 0.84f, 0.0f, 1.0f};
    Color unlit{1.0f, 1.0f, 1.0f, 0.55f};

    void LateUpdate() override;
    static void describe(Fields<Meter_Band>& f);
    static std::string validate(const Meter_Band& b);
};

// Whether a needle at `angle` points into the band of `multiplier` on `side`.
bool meterBandLit(float angle, int multiplier, int side);

// The multiplier for a needle angle in (-180, 180]: 5 inside ±15, 4 inside ±40, 3 inside ±65,
// else 2. The bounds themselves belong to the lower band.
int meterMultiplierFor(float angle);

// A local z angle in [0, 360) as the meter reads it, in (-180, 180].
float meterAngleFrom(float localZ);

}  // namespace bl
