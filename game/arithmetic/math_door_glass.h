// One answer pane of a door set. The player's runner running through it answers the
// question: a right pane raises the brain power, a wrong one lowers it, and a wrong pane
// taken with no brain power left loses the level. Either way the pane shatters and is gone.
#pragma once

#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class Math_Door_Glass final : public Behaviour {
  public:
    BL_TYPE(Math_Door_Glass)
    bool IS_answer = false;

    void OnTriggerEnter(Collider& other) override;
    void CheckAnswer(bool isAns);

    static void describe(Fields<Math_Door_Glass>& f);

  private:
    void Vibrate_Call();
    bool answered_ = false;
};

// A wrong answer or hazard with nothing left to lose: the player's runner stops with its fail
// ending (a death when `asObstacle`) and the match manager loses the level.
void Lose_Level_Now(bool asObstacle);

}  // namespace bl
