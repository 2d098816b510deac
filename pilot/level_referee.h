// The account of each level that a run keeps: which slot and number it was, whether it was won,
// what it paid and how many answer panes broke. Read off the game's level report (the referee,
// not the player), the same way for the headless run and the browser page.
#pragma once

#include <optional>
#include <string>

#include "game/level/level_report.h"
#include "platform/core/object.h"
#include "platform/settings.h"

namespace bl {

class RaceTrace;

struct LevelResult {
    int level = 0;  // 1, 2, ... within the run
    int slot = 0;   // the saved level slot it was played at
    int shown = 0;  // the level number on screen
    bool won = false;
    // The balance change, split: the level's payout (0 on a loss), what a video bonus added to
    // it, free diamonds from a video, and what the shop took. The balance after the level is
    // the balance before it plus reward + video + freeDiamonds - spent.
    int reward = 0;
    int video = 0;
    int freeDiamonds = 0;
    int spent = 0;
    int diamonds = 0;          // the balance after it
    int brain = 0;             // brain power when the race ended
    int right = 0, wrong = 0;  // answer panes broken
    long frames = 0;           // frames of the level scene
    // Seconds from the start of the race to each runner's crossing of the finish line.
    std::optional<double> finish, opponentFinish;
    // Seconds the player crossed ahead of the opponent, when both crossed.
    std::optional<double> lead() const {
        if (!finish || !opponentFinish) return std::nullopt;
        return *opponentFinish - *finish;
    }
};

// Puts a store at a level slot (1..10) and shows that level number, as a player who had got
// there would have it.
using level_report::startAtSlot;

class LevelReferee {
  public:
    // A new scene: closes the level that was open (true, with `closed` filled in, its finish
    // times from `race`, which has not yet heard of the new scene) and opens one when the scene
    // is the level's.
    bool sceneLoaded(const std::string& scene, const SettingsStore& store, const RaceTrace& race,
                     LevelResult& closed);
    // Before each frame of the world: notes the video request as it stands, since a reward that
    // arrives in the frame answers it.
    void beforeFrame(const SettingsStore& store) { request_ = level_report::videoRequest(store); }
    // After each frame of the world. The open level's frames, 0 when none is.
    long frame(const SettingsStore& store);
    // Closes the open level at the run's end (true, with `closed` filled in).
    bool close(const SettingsStore& store, const RaceTrace& race, LevelResult& closed);
    bool open() const { return open_; }
    int played() const { return played_; }
    int levelNumber() const { return result_.level; }

  private:
    void account(int balance, int request);

    bool open_ = false;
    bool settled_ = false;  // slot and balance read after the level's first frames
    bool decided_ = false;
    int played_ = 0;
    int balanceBefore_ = 0;
    int balanceSeen_ = 0;  // the balance as the last frame left it
    LevelResult result_;
    int request_ = 0;
    level_report::AnswerTally answers_;
};

// "level 1 (slot 1, shown L 1): won, reward 15, video 0, free 0, spent 0, diamonds 515, brain 7,
// right 2, wrong 0, 2011 frames, finish 31.200, opponent 33.000, lead 1.800"
std::string levelText(const LevelResult& l);

// A time in seconds to the millisecond, as the level lines print it; `none` when there is none.
std::string secondsText(const std::optional<double>& t, const char* none);

}  // namespace bl
