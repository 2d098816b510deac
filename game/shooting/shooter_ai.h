// The opponent's shooter: a trigger volume that watches for targets and makes its runner
// throw at those of one colour (red for a left-side shooter, green for a right-side one).
#pragma once

#include <string>

#include "game/obstacles/target.h"
#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class Player;

class ShooterAI final : public Behaviour {
  public:
    BL_TYPE(ShooterAI)
    // The throw reaches the target's horizontal position after half of this, in seconds.
    static constexpr float kFlightFactor = 1.44f;

    bool isLeftSide = false;
    Ref<Player> player;
    Ref<Transform> ballStarPos;
    Ref<Target> tempTarget;
    // How far, at most, a throw's aim point strays from the target's centre, sideways and up
    // or down (world units, drawn afresh for each throw). 0 aims every throw at the centre.
    float aimError = 0.0f;

    void OnTriggerStay(Collider& other) override;
    void ProcessShoot(Vector3 targetPos);

    static void describe(Fields<ShooterAI>& f);
    static std::string validate(const ShooterAI& s);
};

}  // namespace bl
