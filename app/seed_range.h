// `sim --levels N --seeds A-B`: every seed of the range played by the autopilot from a fresh
// store, shared among worker processes, and merged back in seed order (each seed's line, or
// each level's JSON object, the summary and --report), so the figures do not depend on -j.
#pragma once

#include <cstdint>
#include <ostream>

#include "app/level_run.h"
#include "app/sim_levels.h"

namespace bl {

// Options already checked. 0 when every seed was played; 1 with one line on `err` per seed
// that stopped (the rest are still reported), or when no worker could start or the report
// could not be written.
int runSeedRange(const SimLevelsOptions& o, AutopilotKind kind, std::uint64_t first,
                 std::uint64_t last, std::ostream& out, std::ostream& err);

}  // namespace bl
