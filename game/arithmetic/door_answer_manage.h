// A door set: three glass doors carrying the current question's right answer and two wrong
// ones. The labels follow the question bank, so the sets ahead of the runner always show the
// question that is current now; two of the doors swap places at random when the set is made.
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
    // Places the shuffled doors for a draw r in 0..8. Two doors: r of 0, 3 or 6 puts
    // Door_Obj[0] in the offset place, any other r puts Door_Obj[1] there. Three doors: the
    // three places (offset, centre, the far side) are dealt, Door_Obj[0] taking place r % 3.
    void Place_Doors(int r);

    static void describe(Fields<Door_Answer_Manage>& f);
    static std::string validate(const Door_Answer_Manage& d);
};

}  // namespace bl
