// Decoration that travels to and fro along its local z, between where it stood when enabled
// and a far end the designer sets, for ever.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class SkyObj_Move final : public Behaviour {
  public:
    BL_TYPE(SkyObj_Move)
    float movementSpeed = 3.0f;  // units per second
    float MOVE_TO_Z_POS = 0.0f;  // local z of the far end
    Vector3 startPosition;
    Vector3 endPosition;
    bool atStart = true;  // heading for the far end

    void OnEnable() override;
    void Update() override;
    static void describe(Fields<SkyObj_Move>& f);
};

}  // namespace bl
