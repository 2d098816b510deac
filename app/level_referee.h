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

class LevelReferee {
public:
    // A new scene: closes the level that was open (true, with `closed` filled in) and opens one
    // when the scene is the level's.
    bool sceneLoaded(const std::string& scene, const SettingsStore& store, LevelResult& closed);
    // After each frame of the world. The frames of the open level, 0 when none is open.
    long frame(const SettingsStore& store);
    // Closes the open level at the run's end (true, with `closed` filled in).
    bool close(const SettingsStore& store, LevelResult& closed);
    bool open() const { return open_; }
    int played() const { return played_; }
    int levelNumber() const { return result_.level; }

private:
    bool open_ = false;
    bool settled_ = false;  // slot and balance read after the level's first frames
    bool decided_ = false;
    int played_ = 0;
    int balanceBefore_ = 0;
    LevelResult result_;
    std::vector<std::pair<Ref<Math_Door_Glass>, bool>> panes_;
};

// "level 1 (slot 1, shown L 1): won, reward 40, diamonds 40, brain 12, right 3, wrong 0, 2100 frames"
std::string levelText(const LevelResult& l);

}  // namespace bl
