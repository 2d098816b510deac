// `brainlane sim`: the game's scene list run headless at a fixed frame, printing what a player
// would see change (scene loads, on-screen and in-world labels). Kept apart from main so tests
// can run it against their own asset folders and capture its output.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/scripted_clicks.h"

namespace bl {

struct SimOptions {
    double seconds = 10.0;
    std::uint64_t seed = 1;
    std::optional<std::string> dataDir;
    std::string assetDir;
    double frameSeconds = 1.0 / 60.0;
    std::vector<SimClick> clicks;  // pressed after the first frame that reaches their time
};

// 0 when the run finished (or the game quit); 1 with one line on `err` when the data folder,
// the store, the assets or the first scene were refused, or when a click found no active,
// interactable button at its path (the run still goes on to its end).
int runSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bl
