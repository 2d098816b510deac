// The finish line: the first runner through decides the race, and every later crossing plays
// the same ending again for the recorded winner. When the player's runner wins, the line's
// bursts go off around it.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/reflection.h"
#include "platform/rendering.h"

namespace bl {

class FinishLine final : public Behaviour {
  public:
    BL_TYPE(FinishLine)
    bool gameFinished = false;
    bool isPlayerWinner = false;
    // Effects played where the winning runner crosses: each keeps its own height and its
    // offset along and across the line, measured from the runner's lane.
    std::vector<Ref<ParticleSystem>> Burst;

    void OnEnable() override { gameFinished = false; }
    void OnTriggerEnter(Collider& other) override;

    static void describe(Fields<FinishLine>& f);

  private:
    void celebrate(const Transform& runner);
};

}  // namespace bl
