/*
 * Turns the gates' result into a payout, working in double so that the amount can be checked
 * against the int range before it is narrowed.
 */
#include "game/level/zone_payout.h"

#include <cmath>
#include <limits>

namespace bl {

float zoneFactor(int multiplier) {
    return multiplier > 1 ? 1.0f + static_cast<float>(multiplier - 1) / 5.0f : 1.0f;
}

int zonePayout(int result, int multiplier) {
    if (result <= 0) return 0;
    // For example, 7 at 3x is 7 times 1.4, or 9.8, which pays 10.
    const double paid =
        std::round(static_cast<double>(result) * static_cast<double>(zoneFactor(multiplier)));
    if (paid >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(paid);
}

}  // namespace bl
