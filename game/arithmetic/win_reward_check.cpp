/*
 * Turns contact with a zone into the controller's Cur_Reward_Multiply, with trigger and collision
 * contacts both going through record.
 */
#include "game/arithmetic/win_reward_check.h"

#include "game/level/play_area.h"

namespace bl {

int Win_Reward_Check::multiplier() const {
    const std::pair<bool, int> zones[] = {{Win_1X, 1}, {Win_2X, 2}, {Win_4X, 4},
                                          {Win_6X, 6}, {Win_8X, 8}, {Win_10X, 10}};
    // The table is in ascending order, so a zone with both Win_2X and Win_8X set counts as 2.
    for (const auto& [set, m] : zones)
        if (set) return m;
    return 0;
}

// Any body counts, not only the runner; each contact overwrites, so the last zone decides.
void Win_Reward_Check::record() {
    const int m = multiplier();
    // A zone with no flag set leaves the earlier multiplier standing rather than writing 0.
    if (m == 0 || !playArea::instance) return;
    playArea::instance->Cur_Reward_Multiply = m;
}

void Win_Reward_Check::describe(Fields<Win_Reward_Check>& f) {
    f.field("Win_1X", &Win_Reward_Check::Win_1X)
        .field("Win_2X", &Win_Reward_Check::Win_2X)
        .field("Win_4X", &Win_Reward_Check::Win_4X)
        .field("Win_6X", &Win_Reward_Check::Win_6X)
        .field("Win_8X", &Win_Reward_Check::Win_8X)
        .field("Win_10X", &Win_Reward_Check::Win_10X);
}

}  // namespace bl
