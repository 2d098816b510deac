// A door set: three glass doors carrying the current question's right answer and two wrong
// ones. The labels follow the question bank, so the sets ahead of the runner always show the
// question that is current now; two of the doors swap places at random when the set is made.
// A set takes one answer: once the runner broke one of its panes, the others stay silent.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/ui.h"

namespace bl {

class Door_Answer_Manage final : public Behaviour {
  public:
    BL_TYPE(Door_Answer_Manage)
    // Local x of the door that takes the offset place; the other stands at the set's origin.
    static constexpr float kOffsetPlaceX = 1.068f;
    static constexpr float kFirstRefresh = 1.0f;
    static constexpr float kRefreshPeriod = 0.1f;

    Ref<TextMesh> txt_1;
    Ref<TextMesh> txt_2;
    Ref<TextMesh> txt_3;
    std::vector<Ref<GameObject>> Door_Obj;

    void Start() override;
    void Set_Current_Answer();
    // Places the two shuffled doors for a draw r in 0..8: r of 0, 3 or 6 puts Door_Obj[0] in
    // the offset place, any other r puts Door_Obj[1] there. Further doors keep their places;
    // which lanes the two places are is the set's layout (the shipped set spreads them over
    // the two side lanes, since a swipe never stops on the centre line).
    void Place_Doors(int r);

    // True for the first pane of this set that asks, false for every later one: a runner
    // gliding away from the pane it broke still brushes its neighbour, and a second answer
    // from one set would be a wrong one it never chose.
    bool Take_Answer();

    static void describe(Fields<Door_Answer_Manage>& f);
    static std::string validate(const Door_Answer_Manage& d);

  private:
    bool answered_ = false;
};

}  // namespace bl
