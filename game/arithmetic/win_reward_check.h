// A multiplier zone at the very end of the track (1x .. 10x). The player's runner on its win
// run gets as far into the zones as its brain power carries it: a zone that needs more than
// the runner brings stops it at its edge, as the win marker would. The last zone the runner
// entered sets the level controller's zone multiplier, which scales the payout.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics.h"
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
    // The brain power a runner needs to enter this zone; 0 lets every runner in.
    int Brain_Power_Needed = 0;

    void OnTriggerEnter(Collider& other) override { reached(other.gameObject()); }
    void OnCollisionEnter(Collision& c) override {
        if (c.gameObject) reached(*c.gameObject);
    }
    // The multiplier of the first flag set, in the order 1x .. 10x; 0 when none is.
    int multiplier() const;

    static void describe(Fields<Win_Reward_Check>& f);
    static std::string validate(const Win_Reward_Check& z);

  private:
    void reached(GameObject& other);
};

// The scene's zones in order along the track (scene order among equals).
std::vector<Win_Reward_Check*> zonesAlongTrack();

// The multiplier the player's runner ends on with `brainPower`, from `current`: the zones
// taken in order, up to the first one it cannot enter. What the result board promises and
// the zones then pay.
int zoneMultiplierFor(const std::vector<Win_Reward_Check*>& zones, float brainPower, int current);

}  // namespace bl
