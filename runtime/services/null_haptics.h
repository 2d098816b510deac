// Headless haptics: remembers the most recent events in order, and counts older ones.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/haptics.h"
#include "runtime/services/recent_log.h"

namespace bl {

class NullHaptics final : public HapticsBackend {
  public:
    // The whole log's room up front: the first buzz comes mid-level.
    NullHaptics() { events.reserve(kMostRecentCalls); }
    void play(HapticKind kind) override { keepRecent(events, kind, dropped); }
    std::vector<HapticKind> events;
    std::uint64_t dropped = 0;
};

}  // namespace bl
