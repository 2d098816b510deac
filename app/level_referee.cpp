/*
 * Keeps a ledger for one level at a time by looking at the store and the game's objects after each
 * frame, without any call from the game. Loading the level scene opens a record, frame() adds to
 * it, and the next scene load or the end of the run closes it and hands it out. Diamonds are
 * sorted by comparing the balance with the one seen a frame earlier, so frame() has to run once
 * per frame for the split to hold.
 */
#include "app/level_referee.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/race_trace.h"
#include "game/arithmetic/math_door_glass.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/race/ui_manager.h"
#include "platform/core/scene.h"

namespace bl {

namespace {
constexpr const char* kLevelScene = "PlayArea";

std::string seconds(const std::optional<double>& t, const char* none) {
    if (!t) return none;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", *t);
    return buf;
}
}  // namespace

// Counts the level as played even if no outcome was seen. `closed` is written only when a level
// was open, and result_ stays as it was, so levelNumber() still names the last level afterwards.
bool LevelReferee::close(const SettingsStore& store, const RaceTrace& race, LevelResult& closed) {
    if (!open_) return false;
    open_ = false;
    result_.diamonds = store.getInt(keys::TOTAL_DIAMOND);
    result_.finish = race.playerFinish();
    result_.opponentFinish = race.opponentFinish();
    ++played_;
    closed = result_;
    panes_.clear();
    return true;
}

bool LevelReferee::sceneLoaded(const std::string& scene, const SettingsStore& store,
                               const RaceTrace& race, LevelResult& closed) {
    // Closing comes first because the lines below wipe result_, and because the new number builds
    // on the played_ that close() has just raised: 1 for the first level, 2 for the next.
    const bool wasOpen = close(store, race, closed);
    if (scene != kLevelScene) return wasOpen;
    open_ = true;
    settled_ = decided_ = false;
    balanceBefore_ = balanceSeen_ = 0;
    result_ = LevelResult{};
    result_.level = played_ + 1;
    return wasOpen;
}

// Sorts what the last frame (and the actions before it) did to the balance: a payout while the
// win dialog stands, the video bonus on top of it, free diamonds from a video, purchases.
void LevelReferee::account(int balance, int request) {
    // Only the net change of a frame is visible: 15 earned and 5 spent within one frame count as
    // 10 earned.
    const int change = balance - balanceSeen_;
    balanceSeen_ = balance;
    if (change == 0) return;
    LevelResult& r = result_;
    if (change < 0) {
        r.spent -= change;
    } else if (request == keys::kRewardFreeDiamonds) {
        r.freeDiamonds += change;
    } else if (request == keys::kRewardDoubleLevelReward && playArea::instance) {
        // The doubled payout arrives as one sum. With a level reward of 15 and a change of 30, 15
        // goes to reward and 15 to video; with a change of 10 the clamp gives reward 10 and video
        // 0. The change is above zero here, which keeps the clamp's bounds in order.
        const int plain = std::clamp(playArea::instance->Final_Collect_RWD_Value, 0, change);
        r.reward += plain;
        r.video += change - plain;
    } else if (decided_ && r.won) {
        r.reward += change;
    } else {
        r.freeDiamonds += change;
    }
}

long LevelReferee::frame(const SettingsStore& store, int request) {
    if (!open_) return 0;
    ++result_.frames;
    // The level's set-up settles the slot and the first-run balance in its first frames.
    if (!settled_ && result_.frames >= 2) {
        settled_ = true;
        result_.slot = store.getInt(keys::GAME_LEVEL);
        result_.shown = store.getInt(keys::DISPLAY_LVL_NUMBER);
        balanceBefore_ = store.getInt(keys::TOTAL_DIAMOND);
        balanceSeen_ = balanceBefore_;
        for (Math_Door_Glass* g : FindObjectsOfType<Math_Door_Glass>())
            panes_.push_back({g, g->IS_answer});
    }
    // A pane whose Ref has gone empty has broken. Its answer flag was saved with it, since the
    // object can no longer be asked, and erasing the entry makes it count once.
    for (auto it = panes_.begin(); it != panes_.end();) {
        if (!it->first) {
            (it->second ? result_.right : result_.wrong) += 1;
            it = panes_.erase(it);
        } else {
            ++it;
        }
    }
    // Waiting for settled_ keeps the balance written during set-up from counting as income.
    if (settled_) account(store.getInt(keys::TOTAL_DIAMOND), request);
    // The first dialog seen fixes the outcome, and the win dialog prevails if both show. Brain
    // power is taken at that same moment, rounded to a whole number.
    if (!decided_ && UIManager::instance) {
        const UIManager& ui = *UIManager::instance;
        const bool won = ui.LevelWin_Obj && ui.LevelWin_Obj->activeSelf();
        const bool lost = ui.restartButton && ui.restartButton->activeSelf();
        if (won || lost) {
            decided_ = true;
            result_.won = won;
            if (playArea::instance)
                result_.brain = static_cast<int>(std::lround(playArea::instance->Cur_Brain_Power));
        }
    }
    return result_.frames;
}

std::string levelText(const LevelResult& l) {
    char buf[512];
    std::snprintf(
        buf, sizeof buf,
        "level %d (slot %d, shown L %d): %s, reward %d, video %d, free %d, spent %d, "
        "diamonds %d, brain %d, right %d, wrong %d, %ld frames, finish %s, opponent %s, lead %s",
        l.level, l.slot, l.shown, l.won ? "won" : "lost", l.reward, l.video, l.freeDiamonds,
        l.spent, l.diamonds, l.brain, l.right, l.wrong, l.frames,
        seconds(l.finish, "never").c_str(), seconds(l.opponentFinish, "never").c_str(),
        seconds(l.lead(), "none").c_str());
    return buf;
}

}  // namespace bl
