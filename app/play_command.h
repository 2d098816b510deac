// `brainlane play`: the game in a desktop window (SDL2 + OpenGL), with the mouse or a touch as
// the pointer, Escape as the back key and sound through SDL2_mixer. Kept apart from main so
// tests can run it for a few frames against their own asset folders.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "runtime/autopilot/autopilot.h"

namespace bl {

struct PlayOptions {
    std::optional<std::string> dataDir;
    std::string assetDir;
    int width = 540;
    int height = 960;
    long frames = 0;  // quit after this many frames; 0 runs until the window is closed
    std::optional<std::string> screenshot;  // PNG of the last frame, written on the way out
    std::uint64_t seed = 1;
    bool fixedStep = false;  // every frame advances the game by exactly 1/60 s
    int fps = 60;            // frame cap without vsync; 0: no cap
    std::optional<AutopilotKind> autopilot;  // who plays instead of the mouse and keys
    std::vector<SimClick> clicks;  // pressed after the first frame that reaches their game time
    bool hidden = false;  // no visible window (tests)
};

// 0 when the run ended (frames done, window closed or the game quit); 1 with one line on
// `err` when the options, the data folder, the store, the assets, the first scene, the window
// or the screenshot were refused, or when a click found no active, interactable button.
int runPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bl
