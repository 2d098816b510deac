// The swipe manager: compares where the primary pointer was pressed and where it was released
// and reports a left or right swipe to the receiver. Any sideways difference counts, however
// short or slow; touch and mouse are the same pointer.
#pragma once

#include "platform/core/game_object.h"
#include "platform/math.h"
#include "platform/reflection.h"

namespace bl {

class Left_Right_Swipe_Manage final : public Behaviour {
  public:
    BL_TYPE(Left_Right_Swipe_Manage)
    Vector2 firstPressPos;
    Vector2 secondPressPos;
    Vector2 currentSwipe;

    void Update() override { Swipe(); }
    void Swipe();

    static void describe(Fields<Left_Right_Swipe_Manage>& f);
};

}  // namespace bl
