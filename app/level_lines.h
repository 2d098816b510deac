// What `sim --levels` and `replay` print: one line (or JSON object) per level, and the summary
// of a run or of a range of seeds.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/heap_usage.h"
#include "app/level_run.h"

namespace bl {

// What the process holds after a level, added to its line when asked for.
struct MemoryNow {
    Resident resident;
    std::uint64_t heapBytes = 0;
};

// The level's line, ending in a newline; `seed` leads it when the run is one of several.
std::string levelLine(const LevelResult& l, bool json, const std::uint64_t* seed,
                      std::optional<MemoryNow> memory = std::nullopt);

// The tally of won and lost levels and diamonds, and how fast the game ran: `sim` seconds of
// game in `wall` seconds.
std::string summaryLine(long won, long lost, long diamonds, double sim, double wall, bool json);

// Wall seconds since `t0`, the summary's measure.
inline double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bl
