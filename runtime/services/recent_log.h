// What the recording stand-ins keep of their calls. Tests read back the last few calls; a run
// of thousands of levels must not keep every one, so a log holds at most `most` entries: when
// it is full the older half goes, and `dropped` counts what went.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace bl {

inline constexpr std::size_t kMostRecentCalls = 64;

template <class T>
void keepRecent(std::vector<T>& log, T entry, std::uint64_t& dropped,
                std::size_t most = kMostRecentCalls) {
    if (most == 0) {
        ++dropped;
        return;
    }
    if (log.size() >= most) {
        // Half at a time, so a call costs the same on average however long the run.
        const std::size_t gone = log.size() - most / 2;
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(gone));
        dropped += gone;
    }
    log.push_back(std::move(entry));
}

}  // namespace bl
