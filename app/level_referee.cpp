#include "app/level_referee.h"

#include <cmath>
#include <cstdio>

#include "game/arithmetic/math_door_glass.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/race/ui_manager.h"
#include "platform/core/scene.h"

namespace bl {

namespace {
constexpr const char* kLevelScene = "PlayArea";
}  // namespace

bool LevelReferee::close(const SettingsStore& store, LevelResult& closed) {
    if (!open_) return false;
    open_ = false;
    const int balance = store.getInt(keys::TOTAL_DIAMOND);
    result_.reward = balance - balanceBefore_;
    result_.diamonds = balance;
    ++played_;
    closed = result_;
    panes_.clear();
    return true;
}

bool LevelReferee::sceneLoaded(const std::string& scene, const SettingsStore& store, LevelResult& closed) {
    const bool wasOpen = close(store, closed);
    if (scene != kLevelScene) return wasOpen;
    open_ = true;
    settled_ = decided_ = false;
    balanceBefore_ = 0;
    result_ = LevelResult{};
    result_.level = played_ + 1;
    return wasOpen;
}

long LevelReferee::frame(const SettingsStore& store) {
    if (!open_) return 0;
    ++result_.frames;
    // The level's set-up settles the slot and the first-run balance in its first frames.
    if (!settled_ && result_.frames >= 2) {
        settled_ = true;
        result_.slot = store.getInt(keys::GAME_LEVEL);
        result_.shown = store.getInt(keys::DISPLAY_LVL_NUMBER);
        balanceBefore_ = store.getInt(keys::TOTAL_DIAMOND);
        for (Math_Door_Glass* g : FindObjectsOfType<Math_Door_Glass>()) panes_.push_back({g, g->IS_answer});
    }
    for (auto it = panes_.begin(); it != panes_.end();) {
        if (!it->first) {
            (it->second ? result_.right : result_.wrong) += 1;
            it = panes_.erase(it);
        } else {
            ++it;
        }
    }
    if (!decided_ && UIManager::instance) {
        const UIManager& ui = *UIManager::instance;
        const bool won = ui.LevelWin_Obj && ui.LevelWin_Obj->activeSelf();
        const bool lost = ui.restartButton && ui.restartButton->activeSelf();
        if (won || lost) {
            decided_ = true;
            result_.won = won;
            if (playArea::instance) result_.brain = static_cast<int>(std::lround(playArea::instance->Cur_Brain_Power));
        }
    }
    return result_.frames;
}

std::string levelText(const LevelResult& l) {
    char buf[320];
    std::snprintf(buf, sizeof buf, "level %d (slot %d, shown L %d): %s, reward %d, diamonds %d, brain %d, "
                  "right %d, wrong %d, %ld frames",
                  l.level, l.slot, l.shown, l.won ? "won" : "lost", l.reward, l.diamonds, l.brain, l.right, l.wrong,
                  l.frames);
    return buf;
}

}  // namespace bl
