// The finish line: the first runner through decides the race, and every later crossing plays
// the same ending again for the recorded winner.
#pragma once

#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class FinishLine final : public Behaviour {
  public:
    BL_TYPE(FinishLine)
    bool gameFinished = false;
    bool isPlayerWinner = false;

    void OnEnable() override { gameFinished = false; }
    void OnTriggerEnter(Collider& other) override;

    static void describe(Fields<FinishLine>& f);
};

}  // namespace bl
