// A multiplier zone at the very end of the track (1x .. 10x). Whatever touches it last sets
// the level controller's zone multiplier.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Win_Reward_Check final : public Behaviour {
  public:
    BL_TYPE(Win_Reward_Check)

    bool Win_1X = false;
    bool Win_2X = false;
    bool Win_4X = false;
    bool Win_6X = false;
    bool Win_8X = false;
    bool Win_10X = false;

    void OnTriggerEnter(Collider&) override { record(); }
    void OnCollisionEnter(Collision&) override { record(); }

    // The multiplier of the first flag set, in the order 1x .. 10x; 0 when none is.
    int multiplier() const;

    static void describe(Fields<Win_Reward_Check>& f);

  private:
    void record();
};

}  // namespace bl
