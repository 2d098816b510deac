#pragma once

namespace bl {

// The finish-line gates, the reward meter's needle and the multiplier zones.
void registerGatesTypes();

}  // namespace bl
