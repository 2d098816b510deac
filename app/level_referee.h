// The account of each level that a run keeps: which slot and number it was, whether it was won,
// what it paid and how many answer panes broke. Read off the game's own objects (the referee,
// not the player), the same way for the headless run and the browser page.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/level_run.h"
#include "platform/core/object.h"
#include "platform/settings.h"

namespace bl {

class Math_Door_Glass;
class RaceTrace;

class LevelReferee {
  public:
    // A new scene: closes the level that was open (true, with `closed` filled in, its finish
    // times from `race`, which has not yet heard of the new scene) and opens one when the scene
    // is the level's.
    bool sceneLoaded(const std::string& scene, const SettingsStore& store, const RaceTrace& race,
                     LevelResult& closed);
    // After each frame of the world; `request` is the video request as it stood before the
    // frame (a reward that arrives in it answers it). The open level's frames, 0 when none is.
    long frame(const SettingsStore& store, int request);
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
    std::vector<std::pair<Ref<Math_Door_Glass>, bool>> panes_;
};

// "level 1 (slot 1, shown L 1): won, reward 15, video 0, free 0, spent 0, diamonds 515, brain 7,
// right 2, wrong 0, 2011 frames, finish 31.200, opponent 33.000, lead 1.800"
std::string levelText(const LevelResult& l);

}  // namespace bl
