// Shows the model of one category that matches the stored selection (or, for the opponent, a
// random skin) among a holder's alternatives, each time the holder is enabled.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Player;

class Selected_Apply final : public Behaviour {
  public:
    BL_TYPE(Selected_Apply)
    bool BAT = false;
    bool BALL = false;
    bool Character = false;
    bool Random_Character = false;
    std::vector<Ref<GameObject>> All_Object;  // index = item number - 1
    Ref<Player> Char_Anim_Obj_Script;

    void OnEnable() override;
    int appliedIndex() const { return INDEX; }

    static void describe(Fields<Selected_Apply>& f);

  private:
    int Chosen_Item() const;
    int INDEX = 1;
};

// A dancing model picks one of its two win dances each time it is enabled.
class Random_Dance_Anim final : public Behaviour {
  public:
    BL_TYPE(Random_Dance_Anim)
    void OnEnable() override;
    static void describe(Fields<Random_Dance_Anim>& f);
};

}  // namespace bl
