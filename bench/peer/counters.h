// What the peer world's behaviours count and when the per-step script began, read by the
// frame loop in harness.h.
#pragma once

#include <chrono>

namespace bl::peer {

using Clock = std::chrono::steady_clock;

inline long microsBetween(Clock::time_point a, Clock::time_point b) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(b - a).count());
}

struct Counters {
    long triggerEnters = 0;
    long respawns = 0;
    Clock::time_point iterationStart;  // set where the per-step script begins
};
inline Counters g_counters;

}  // namespace bl::peer
