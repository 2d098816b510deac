/*
 * Turns the runner's contact with a zone into the level's reward multiplier, or into the end of
 * the run when brain power falls short. The free functions forecast the same outcome without any
 * contact: zonesAlongTrack puts the zones in running order and zoneMultiplierFor walks them. Both
 * paths compare against Brain_Power_Needed in the same way, so a change to one rule needs the same
 * change in the other.
 */
#include "game/arithmetic/win_reward_check.h"

#include <algorithm>
#include <string>

#include "game/level/play_area.h"
#include "game/race/level_manager.h"
#include "game/race/ui_manager.h"
#include "game/runner/player.h"
#include "platform/core/scene.h"

namespace bl {

int Win_Reward_Check::multiplier() const {
    const std::pair<bool, int> zones[] = {{Win_1X, 1}, {Win_2X, 2}, {Win_4X, 4},
                                          {Win_6X, 6}, {Win_8X, 8}, {Win_10X, 10}};
    for (const auto& [set, m] : zones)
        if (set) return m;
    return 0;
}

// Only the player's runner reaches a zone: with the zone scaling the payout, a quick-shot ball
// rolling on to 10x, or the opponent running on, must not pick the player's reward.
void Win_Reward_Check::reached(GameObject& other) {
    Player* runner = other.getComponentInParent<Player>();
    if (!runner || !runner->IS_Main_Player) return;
    const int m = multiplier();
    playArea* level = playArea::instance.get();
    if (m == 0 || !level) return;
    // Power equal to the need is enough to enter.
    if (level->Cur_Brain_Power < static_cast<float>(Brain_Power_Needed)) {
        // Out of brain power: the run ends here, the way the win marker ends it.
        if (runner->isWin && !runner->isGameOver) {
            if (LevelManager* match = FindObjectOfType<LevelManager>())
                if (match->uiManager) match->uiManager->ShowWin_Dialog();
            runner->StopAndWinDance();
        }
        // Cur_Reward_Multiply is left alone, so the last zone entered before this one still
        // counts.
        return;
    }
    level->Cur_Reward_Multiply = m;
}

std::vector<Win_Reward_Check*> zonesAlongTrack() {
    std::vector<Win_Reward_Check*> zones = FindObjectsOfType<Win_Reward_Check>();
    std::stable_sort(zones.begin(), zones.end(),
                     [](const Win_Reward_Check* a, const Win_Reward_Check* b) {
                         return a->transform().position().z < b->transform().position().z;
                     });
    return zones;
}

// With zones 1x needing 0, 2x needing 20 and 4x needing 50, a power of 30 sets m to 1, then 2, and
// stops at the third, giving 2. If the first zone already needs more, current comes back.
int zoneMultiplierFor(const std::vector<Win_Reward_Check*>& zones, float brainPower, int current) {
    int m = current;
    for (const Win_Reward_Check* z : zones) {
        // A zone without a flag is passed over before its need is tested, as reached also ignores
        // it.
        if (z->multiplier() == 0) continue;
        // Stops instead of skipping: a later zone with a lower need lies behind the edge where the
        // runner halts.
        if (brainPower < static_cast<float>(z->Brain_Power_Needed)) break;
        m = z->multiplier();
    }
    return m;
}

void Win_Reward_Check::describe(Fields<Win_Reward_Check>& f) {
    f.field("Win_1X", &Win_Reward_Check::Win_1X)
        .field("Win_2X", &Win_Reward_Check::Win_2X)
        .field("Win_4X", &Win_Reward_Check::Win_4X)
        .field("Win_6X", &Win_Reward_Check::Win_6X)
        .field("Win_8X", &Win_Reward_Check::Win_8X)
        .field("Win_10X", &Win_Reward_Check::Win_10X)
        .field("Brain_Power_Needed", &Win_Reward_Check::Brain_Power_Needed);
}

std::string Win_Reward_Check::validate(const Win_Reward_Check& z) {
    if (z.Brain_Power_Needed < 0)
        return "Brain_Power_Needed is below 0: " + std::to_string(z.Brain_Power_Needed);
    return {};
}

}  // namespace bl
