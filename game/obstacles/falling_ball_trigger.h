// A ball that hangs over a lane until a runner comes near, then drops onto it: the ball's own
// trigger zone, reaching back along the lane, lets go of its body when a runner enters it.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class Falling_Ball_Trigger final : public Behaviour {
  public:
    BL_TYPE(Falling_Ball_Trigger)
    Ref<Rigidbody> ball;  // held still (kinematic) until it drops

    void OnTriggerEnter(Collider& other) override;
    bool HasDropped() const { return dropped_; }

    static void describe(Fields<Falling_Ball_Trigger>& f);
    static std::string validate(const Falling_Ball_Trigger& t);

  private:
    bool dropped_ = false;
};

}  // namespace bl
