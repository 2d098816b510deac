// Scrolling arrows on a speed pad: the texture runs one way while the pad's group is red and
// the other way while it is green, phase-locked to the game clock.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/rendering.h"

namespace bl {

class ArrowOffSet final : public Behaviour {
  public:
    BL_TYPE(ArrowOffSet)
    float scrollSpeed = 0.5f;
    Ref<MeshRenderer> rend;
    bool IS_RED = false;

    void Awake() override;
    void Update() override;
    static void describe(Fields<ArrowOffSet>& f);
};

}  // namespace bl
