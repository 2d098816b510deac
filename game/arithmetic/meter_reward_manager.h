// The needle of the reward meter on the win dialog. A clip swings it; where it points picks
// the rewarded video's multiplier, highest in the middle of the scale.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Meter_Reward_Manager final : public Behaviour {
  public:
    BL_TYPE(Meter_Reward_Manager)

    float Dir_Angle = 0.0f;  // degrees in (-180, 180], 0 at the centre of the scale

    void FixedUpdate() override;

    static void describe(Fields<Meter_Reward_Manager>& f);
};

// The multiplier for a needle angle in (-180, 180]: 5 inside ±15, 4 inside ±40, 3 inside ±65,
// else 2. The bounds themselves belong to the lower band.
int meterMultiplierFor(float angle);

// A local z angle in [0, 360) as the meter reads it, in (-180, 180].
float meterAngleFrom(float localZ);

}  // namespace bl
