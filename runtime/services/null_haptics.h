// Headless haptics: remembers each event in order.
#pragma once

#include <vector>

#include "platform/haptics.h"

namespace bl {

class NullHaptics final : public HapticsBackend {
public:
    void play(HapticKind kind) override { events.push_back(kind); }
    std::vector<HapticKind> events;
};

}  // namespace bl
