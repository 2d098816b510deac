// A loose piece that is pushed up when it appears and, a moment later, stops colliding so it
// falls through whatever it lands on.
#pragma once

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"

namespace bl {

class collider_off final : public Behaviour {
  public:
    BL_TYPE(collider_off)

    void Start() override;
    static void describe(Fields<collider_off>&) {}

  private:
    Sequence Wait_Stop();
};

}  // namespace bl
