// Headless haptics: remembers the most recent events in order, and counts older ones.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/haptics.h"
#include "runtime/services/recent_log.h"

namespace bl {

class NullHaptics final : public HapticsBackend {
  public:
    void play(HapticKind kind) override { keepRecent(events, kind, dropped); }
    std::vector<HapticKind> events;
    std::uint64_t dropped = 0;
};

}  // namespace bl
