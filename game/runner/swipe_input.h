// The swipe receiver: turns a left or right swipe into a timed lane step on one runner. A step
// lasts 0.15 s of game time; requests made while one runs are dropped, not queued.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"

namespace bl {

class Player;

class SwipeInput final : public Behaviour {
  public:
    BL_TYPE(SwipeInput)
    static inline Ref<SwipeInput> Instance;
    static constexpr float kStepSeconds = 0.15f;

    Ref<Player> player_script;

    void Awake() override;
    void BT_LEFT_Swipe() { step(-1); }
    void BT_Right_Swipe() { step(1); }

    static void describe(Fields<SwipeInput>& f);
    static std::string validate(const SwipeInput& s);

  private:
    void step(int side);
    Sequence Wait_Step_End();
};

}  // namespace bl
