/*
 * Reduces a list of numbers and operators to one int by carrying a running total through them, one
 * operator at a time.
 */
#include "game/arithmetic/result_fold.h"

#include <limits>

namespace bl {

int wrappingDiv(int a, int b) {
    if (b == 0) return 0;
    // The one quotient that does not fit: it wraps to itself.
    if (a == std::numeric_limits<int>::min() && b == -1) return a;
    return a / b;
}

int foldLeftToRight(const std::vector<int>& numbers, const std::vector<std::string>& operators,
                    int current) {
    if (numbers.empty()) return current;
    // The first number seeds the total, so numbers 5, 3, 2 with + and * give (5 + 3) * 2 = 16, not
    // 11.
    int total = numbers.front();
    for (std::size_t i = 0; i < operators.size(); ++i) {
        if (i + 1 >= numbers.size()) continue;
        const int b = numbers[i + 1];
        const std::string& op = operators[i];
        if (op == "+")
            total = wrappingAdd(total, b);
        else if (op == "-")
            total = wrappingSub(total, b);
        else if (op == "*")
            total = wrappingMul(total, b);
        else if (op == "/")
            total = wrappingDiv(total, b);
    }
    return total;
}

}  // namespace bl
