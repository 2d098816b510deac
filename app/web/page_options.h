// The page's address carries the same options as `brainlane play`:
//   ?autopilot=skilled&fixed-step&levels=N&seed=S&frames-per-tick=K&frames=F
// Kept apart from the page so the parsing is tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pilot/autopilot.h"

namespace bl {

struct PageOptions {
    std::optional<AutopilotKind> autopilot;
    bool fixedStep = false;
    int levels = 0;  // stop after this many levels; 0 plays on
    std::uint64_t seed = 1;
    int framesPerTick = 1;  // fixed steps run per animation frame (with fixed-step)
    long frames = 0;        // stop after this many game frames; 0 plays on
};

// False with one line in `error` naming the parameter and its fault. `query` is the address's
// search part, with or without its leading '?'.
bool parsePageOptions(std::string_view query, PageOptions& options, std::string& error);

}  // namespace bl
