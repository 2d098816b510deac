// `brainlane sim --levels N --autopilot KIND`: levels played one after another by the
// autopilot through the game's own flow, one line (or JSON object) per level and a summary;
// with --seeds A-B many seeds side by side, one process per worker (app/seed_range.h); and
// `brainlane replay`, which plays back what --record wrote (app/replay_command.h).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/replay_command.h"

namespace bl {

struct SimLevelsOptions {
    int levels = 0;
    std::string autopilot;
    std::uint64_t seed = 1;
    std::optional<std::string> dataDir;
    std::string assetDir;
    bool json = false;
    bool trace = false;
    bool videoBonus = false;
    bool memory = false;  // each level's line also gives resident memory and heap bytes after it
    std::optional<std::string> record;
    std::optional<std::string> report;
    std::optional<int> slot;           // a fresh store starts at this level slot (1..10)
    std::optional<std::string> seeds;  // "A-B"
    int jobs = 0;                      // 0: one worker per core
};

// Refuses options out of range (one line, exit 2) before anything runs. 0 when every level
// was played; 1 with one line on `err` when the data, the assets or a scene were refused, a
// level never ended, or a file could not be written.
int runSimLevels(const SimLevelsOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bl
