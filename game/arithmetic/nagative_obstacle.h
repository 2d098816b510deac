// A hazard on the track: the player's runner touching it dies and loses the level at once,
// whatever its brain power. It fires once per level and stays where it stands.
#pragma once

#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class Nagative_Obstacle final : public Behaviour {
  public:
    BL_TYPE(Nagative_Obstacle)
    bool IS_ONETIME = false;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    static void describe(Fields<Nagative_Obstacle>&) {}

  private:
    void Vibrate_Call();
};

}  // namespace bl
