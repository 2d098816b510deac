// What a worker of `sim --seeds` sends back to the parent for each seed, one text line per
// level and one to close the seed: its levels and its length, or why it stopped. Finish times
// travel exact (hexadecimal floats), so the parent's report is the one a single run would give.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/level_run.h"

namespace bl {

struct SeedResult {
    std::vector<LevelResult> levels;
    std::uint64_t frames = 0;
    std::string error;
    bool done = false;  // the closing line arrived
};

// The lines for one seed's run, each ending in a newline.
std::string encodeSeed(std::uint64_t seed, const LevelRunOutcome& r, const std::string& error);

// Adds one line (without its newline) to the seed it names.
void decodeSeedLine(const std::string& line, std::map<std::uint64_t, SeedResult>& seeds);

}  // namespace bl
