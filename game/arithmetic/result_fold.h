// The finish-line result: the numbers and operators of the gates taken, folded strictly left
// to right with no operator precedence, in 32-bit signed arithmetic that wraps on overflow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bl {

// Wrapping int32 arithmetic: a result that does not fit comes round the other side instead of
// being undefined. Division truncates toward zero; a divisor of 0 gives 0.
inline int wrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int wrappingSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int wrappingMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
int wrappingDiv(int a, int b);

// Operator i pairs with number i + 1; an operator without that number, or one the fold does
// not know, changes nothing. With no numbers the result is `current`, unchanged.
int foldLeftToRight(const std::vector<int>& numbers, const std::vector<std::string>& operators,
                    int current);

}  // namespace bl
