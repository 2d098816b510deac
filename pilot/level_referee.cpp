/*
 * Keeps the account of one level at a time. A scene load closes the open level and, for the play
 * area, opens a fresh one. From the second frame on, each frame compares the store's balance with
 * the last one seen and books the difference under one or two headings, judged by the video
 * request that beforeFrame noted and by whether the level is won. Closing adds the final balance
 * and the finish times and hands the result out.
 */
#include "pilot/level_referee.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/common/vocabulary.h"
#include "pilot/race_trace.h"

namespace bl {

// With no level open this returns false and leaves `closed` untouched, so closing twice counts a
// level once.
bool LevelReferee::close(const SettingsStore& store, const RaceTrace& race, LevelResult& closed) {
    if (!open_) return false;
    open_ = false;
    result_.diamonds = level_report::balance(store);
    result_.finish = race.playerFinish();
    result_.opponentFinish = race.opponentFinish();
    ++played_;
    closed = result_;
    answers_.clear();
    return true;
}

bool LevelReferee::sceneLoaded(const std::string& scene, const SettingsStore& store,
                               const RaceTrace& race, LevelResult& closed) {
    // Closing comes first because it copies result_ out and raises played_, and the opening below
    // resets the one and numbers the new level from the other.
    const bool wasOpen = close(store, race, closed);
    if (scene != scenes::PlayArea) return wasOpen;
    open_ = true;
    settled_ = decided_ = false;
    balanceBefore_ = balanceSeen_ = 0;
    result_ = LevelResult{};
    result_.level = played_ + 1;
    answers_.clear();
    return wasOpen;
}

// Sorts what the last frame (and the actions before it) did to the balance: a payout while the
// win dialog stands, the video bonus on top of it, free diamonds from a video, purchases.
void LevelReferee::account(int balance, int request) {
    const int change = balance - balanceSeen_;
    balanceSeen_ = balance;
    if (change == 0) return;
    LevelResult& r = result_;
    if (change < 0) {
        // The change is negative here, so subtracting it adds: 500 down to 470 raises spent by 30.
        r.spent -= change;
    } else if (level_report::videoPays(request) == level_report::VideoPays::FreeDiamonds) {
        r.freeDiamonds += change;
    } else if (const std::optional<int> offered = level_report::plainReward();
               level_report::videoPays(request) == level_report::VideoPays::DoubleReward &&
               offered) {
        // With 15 offered, a rise of 45 splits into reward 15 and video 30; a rise of 10 is all
        // reward. The clamp needs change to be at least 0, which the branches above ensure.
        const int plain = std::clamp(*offered, 0, change);
        r.reward += plain;
        r.video += change - plain;
    } else if (decided_ && r.won) {
        r.reward += change;
    } else {
        r.freeDiamonds += change;
    }
}

long LevelReferee::frame(const SettingsStore& store) {
    if (!open_) return 0;
    ++result_.frames;
    // The level's set-up settles the slot and the first-run balance in its first frames.
    if (!settled_ && result_.frames >= 2) {
        settled_ = true;
        result_.slot = level_report::slot(store);
        result_.shown = level_report::shown(store);
        balanceBefore_ = level_report::balance(store);
        // Starting from the present balance makes the first account call see no change, instead of
        // booking the whole balance as a gain.
        balanceSeen_ = balanceBefore_;
        answers_.watch();
    }
    answers_.update();
    result_.right = answers_.right();
    result_.wrong = answers_.wrong();
    if (settled_) account(level_report::balance(store), request_);
    if (!decided_) {
        if (const level_report::Outcome o = level_report::outcome(); o.decided()) {
            // Latched at the first decided outcome, so later frames leave won and brain as they
            // are.
            decided_ = true;
            result_.won = o.won;
            if (const std::optional<int> brain = level_report::brainPower()) result_.brain = *brain;
        }
    }
    return result_.frames;
}

std::string secondsText(const std::optional<double>& t, const char* none) {
    if (!t) return none;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", *t);
    return buf;
}

std::string levelText(const LevelResult& l) {
    char buf[512];
    // The strings behind the c_str() calls are temporaries that live until this whole statement
    // ends, so they must stay inside the call.
    std::snprintf(
        buf, sizeof buf,
        "level %d (slot %d, shown L %d): %s, reward %d, video %d, free %d, spent %d, "
        "diamonds %d, brain %d, right %d, wrong %d, %ld frames, finish %s, opponent %s, lead %s",
        l.level, l.slot, l.shown, l.won ? "won" : "lost", l.reward, l.video, l.freeDiamonds,
        l.spent, l.diamonds, l.brain, l.right, l.wrong, l.frames,
        secondsText(l.finish, "never").c_str(), secondsText(l.opponentFinish, "never").c_str(),
        secondsText(l.lead(), "none").c_str());
    return buf;
}

}  // namespace bl
