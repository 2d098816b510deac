// Button sounds for a scene that is not the first one loaded. The sound manager published by
// the first scene outlives every later scene, and a later scene's own copy destroys itself as
// the scene loads, so a button in such a scene binds here: the click reaches whichever sound
// manager is alive when it is pressed.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Click_Sound final : public Behaviour {
  public:
    BL_TYPE(Click_Sound)
    void BT_CLICK_Sound();
    void BT_BUY_CLICK_Sound();

    static void describe(Fields<Click_Sound>& f);
};

}  // namespace bl
