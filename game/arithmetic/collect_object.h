// A brain-power pickup on the track: a green shield adds one to the brain power, a red one
// takes one away while any is left. It rocks from side to side while the game runs at normal
// speed and is gone once the player's runner touches it.
#pragma once

#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class Collect_Object final : public Behaviour {
  public:
    BL_TYPE(Collect_Object)
    // The rocking turns back once past this many degrees either side.
    static constexpr float kSwingLimit = 10.0f;
    // Added to each axis of the scale the pickup is placed with.
    static constexpr float kGrowBy = 2.0f;

    bool IS_Positive = false;
    bool Left = true;
    bool right = false;
    float Value = 0.5f;
    Vector3 angle;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    static void describe(Fields<Collect_Object>& f);

  private:
    void Vibrate_Call();
    Quaternion rocked();
    bool collected_ = false;
    bool tiltKept_ = false;
    std::uint32_t tiltX_ = 0, tiltY_ = 0;  // the bits of the angles tilt_ was built from
    Quaternion tilt_;
};

}  // namespace bl
