// An effect that removes itself three seconds after it appears; its sound follows the game's
// sound switch.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class destroy_Particle final : public Behaviour {
  public:
    BL_TYPE(destroy_Particle)

    void Awake() override;
    static void describe(Fields<destroy_Particle>&) {}
};

}  // namespace bl
