// What a won level pays: the gates' result, never below zero, scaled by the factor of the
// multiplier zone the runner reached (1 + (m - 1) / 5: 1.2 for 2x up to 2.8 for 10x).
#pragma once

namespace bl {

// The zone's factor: 1 for a zone of 1x or none, 1 + (m - 1) / 5 above that.
float zoneFactor(int multiplier);

// The gates' result times the zone's factor, in whole diamonds (halves away from zero); a
// result below zero pays 0 and an amount past the int32 range stops at its top.
int zonePayout(int result, int multiplier);

}  // namespace bl
