// A trigger volume behind a door set: the player's runner passing it moves the question bank
// on to the next question, or hides the question label after the level's last one.
#pragma once

#include "platform/core/game_object.h"
#include "platform/physics.h"
#include "platform/reflection.h"

namespace bl {

class Next_Question_Trigger final : public Behaviour {
  public:
    BL_TYPE(Next_Question_Trigger)
    void OnTriggerEnter(Collider& other) override;
    static void describe(Fields<Next_Question_Trigger>&) {}
};

}  // namespace bl
