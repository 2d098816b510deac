// A level's opponent: how fast it runs, how soon it has a fresh ball and how well it throws.
// It sits on a level's environment, so showing that level's environment at level start sets
// the one opponent runner of the scene up for that level.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Opponent_Pace final : public Behaviour {
  public:
    BL_TYPE(Opponent_Pace)
    float initialSpeed = 4.0f;
    float ballReadyDelay = 1.0f;
    float aimError = 0.0f;

    void OnEnable() override;

    static void describe(Fields<Opponent_Pace>& f);
    static std::string validate(const Opponent_Pace& p);
};

}  // namespace bl
