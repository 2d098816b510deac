/*
 * Translates live behaviours and stored settings into plain values for code that follows a run.
 * The free functions look up the current singletons or the given store at each call, while Runner,
 * ObstacleSide and AnswerTally hold Refs to scene components and check them before use. An
 * AnswerTally has to watch the panes before they break, then be updated as the level runs.
 */
#include "game/level/level_report.h"

#include <cmath>

#include "game/arithmetic/math_door_glass.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/obstacles/obstacle_system.h"
#include "game/obstacles/target.h"
#include "game/race/ui_manager.h"
#include "game/runner/player.h"
#include "platform/core/scene.h"

namespace bl::level_report {

Outcome outcome() {
    Outcome o;
    if (!UIManager::instance) return o;
    const UIManager& ui = *UIManager::instance;
    o.won = ui.LevelWin_Obj && ui.LevelWin_Obj->activeSelf();
    o.lost = ui.restartButton && ui.restartButton->activeSelf();
    return o;
}

std::optional<int> brainPower() {
    if (!playArea::instance) return std::nullopt;
    // Rounds to the nearest whole number with halves away from zero, so 2.5 reads as 3.
    return static_cast<int>(std::lround(playArea::instance->Cur_Brain_Power));
}

std::optional<int> plainReward() {
    if (!playArea::instance) return std::nullopt;
    // The win dialog's calculation sets this value. The video bonus is multiplied in only when the
    // reward is paid, so it never shows up here.
    return playArea::instance->Final_Collect_RWD_Value;
}

int slot(const SettingsStore& store) {
    return store.getInt(keys::GAME_LEVEL);
}
int shown(const SettingsStore& store) {
    return store.getInt(keys::DISPLAY_LVL_NUMBER);
}
int balance(const SettingsStore& store) {
    return store.getInt(keys::TOTAL_DIAMOND);
}
int videoRequest(const SettingsStore& store) {
    return store.getInt(keys::REWARD_ADS_CALL);
}

VideoPays videoPays(int request) {
    if (request == 0) return VideoPays::Nothing;
    if (request == keys::kRewardFreeDiamonds) return VideoPays::FreeDiamonds;
    if (request == keys::kRewardDoubleLevelReward) return VideoPays::DoubleReward;
    // Any other nonzero request lands here, so a new kind of reward needs its own case to be told
    // apart.
    return VideoPays::Other;
}

// The slot is written unchecked, so the caller keeps it in range. Slot and shown number start
// equal and part only after slot 10, when the slot goes back to 6 and the number moves on to 11.
void startAtSlot(SettingsStore& store, int slot) {
    store.setInt(keys::GAME_LEVEL, slot);
    store.setInt(keys::DISPLAY_LVL_NUMBER, slot);
    // Past the first-run reset to slot 1, which would undo the slot asked for.
    store.setInt(keys::GAME_LEVEL_Direct1, keys::kOneTimeDone);
}

void AnswerTally::watch() {
    // The answer flag is copied now because it can't be read once the pane is gone. Panes are
    // added to those already watched, so a second call without clear would count each pane twice.
    for (Math_Door_Glass* g : FindObjectsOfType<Math_Door_Glass>())
        panes_.push_back({g, g->IS_answer});
}

void AnswerTally::update() {
    for (auto it = panes_.begin(); it != panes_.end();) {
        if (!it->first) {
            (it->second ? right_ : wrong_) += 1;
            // Erasing a counted pane keeps it from being counted again at the next update; erase
            // returns the following entry, so the loop must not advance as well.
            it = panes_.erase(it);
        } else {
            ++it;
        }
    }
}

void AnswerTally::clear() {
    panes_.clear();
    right_ = wrong_ = 0;
}

Runner::Runner(GameObject& root) : runner_(root.getComponent<Player>()) {}

RunnerState Runner::state() const {
    RunnerState s;
    // The cast relies on the constructor, which stores nothing but a Player or null.
    const auto* p = static_cast<const Player*>(runner_.get());
    if (!p) return s;
    s.dead = p->IS_DEAD_ANIM;
    // Held is the runner's own rule: a recorded side that is red puts it back each frame.
    s.held = p->currentObstacleSysem && p->currentObstacleSysem->GetIsCurrentlyRed();
    s.stopped = p->isGameOver;
    s.pace = p->speed + p->incrementOfSpeed;
    return s;
}

bool ObstacleSide::red() const {
    // Valid only if the side was built from an ObstacleSystem, as obstacleSidesOn does; the
    // constructor itself accepts any Component.
    const auto* s = static_cast<const ObstacleSystem*>(system_.get());
    return s && s->GetIsCurrentlyRed();
}

bool ObstacleSide::shown() const {
    const auto* s = static_cast<const ObstacleSystem*>(system_.get());
    return s && s->isActiveAndEnabled();
}

std::vector<ObstacleSide> obstacleSidesOn(GameObject& object) {
    std::vector<ObstacleSide> out;
    for (ObstacleSystem* s : object.getComponents<ObstacleSystem>()) out.emplace_back(*s);
    return out;
}

std::vector<TargetLinks> targetsOn(GameObject& object) {
    std::vector<TargetLinks> out;
    // The links are plain pointers meant for comparison through ObstacleSide::is. Unlike a Ref,
    // they do not turn null when the side is destroyed.
    for (Target* t : object.getComponents<Target>())
        out.push_back(
            {t->transform().position(), t->obstacleSystem.get(), t->obstacleSystem_2.get()});
    return out;
}

}  // namespace bl::level_report
