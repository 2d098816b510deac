// Decoration that flies sideways across the track, turning around every 30 seconds.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"

namespace bl {

class Fly_Object final : public Behaviour {
  public:
    BL_TYPE(Fly_Object)
    float speed = 4.0f;    // units per second
    bool IS_LEFT = false;  // heading along -x when set, +x otherwise

    void OnEnable() override;
    void Update() override;
    static void describe(Fields<Fly_Object>& f);

  private:
    Sequence DelayFor_Turn();
};

}  // namespace bl
