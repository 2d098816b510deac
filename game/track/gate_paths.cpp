/*
 * Searches every draw of the gates for one that leaves no paying path. The rows are flattened into
 * one list; tryFrom gives each gate in turn a value in the shared number and op arrays, and once
 * all are set, best walks every path through the rows. The first draw whose best total is negative
 * ends the search, so the result is that draw's total, not the lowest of all draws.
 */
#include "game/track/gate_paths.h"

#include <functional>

#include "game/arithmetic/result_fold.h"

namespace bl {

namespace {

// More draws than this are not tried: a level's gates are a handful of rows.
constexpr long long kMostDraws = 2000000;

struct Gate {
    std::size_t row;
    const GateChoice* choice;
};

}  // namespace

std::optional<int> worstDrawBestTotal(const std::vector<std::vector<GateChoice>>& rows,
                                      int brainPower) {
    std::vector<Gate> gates;
    long long draws = 1;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const GateChoice& g : rows[r]) {
            gates.push_back({r, &g});
            const long long n = g.kind == GateChoice::Kind::Number ? 9
                                : g.kind == GateChoice::Kind::Operator
                                    ? static_cast<long long>(g.operators.size())
                                    : 1;
            if (n == 0)
                return std::nullopt;  // an operator gate with nothing to offer is another fault
            draws *= n;
            // Checked after each factor, so the product stays small. Six number gates make 531441
            // draws and are tried; a seventh makes 4782969 and the search is given up.
            if (draws > kMostDraws) return std::nullopt;
        }
    if (gates.empty()) return std::nullopt;

    std::vector<int> number(gates.size(), 0);
    std::vector<std::string> op(gates.size());
    // The best total over every path for the draw in `number` and `op`.
    auto best = [&]() {
        std::optional<int> top;
        std::vector<std::size_t> pick(rows.size(), 0);
        std::vector<std::size_t> first(rows.size(), 0);
        for (std::size_t i = 0, r = 0; r < rows.size(); ++r) {
            // Where each row starts in the flat list: rows of 2, 2 and 3 gates start at 0, 2 and
            // 4.
            first[r] = i;
            i += rows[r].size();
        }
        for (;;) {
            std::vector<int> numbers;
            std::vector<std::string> operators;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (rows[r].empty()) continue;
                const std::size_t g = first[r] + pick[r];
                if (gates[g].choice->kind == GateChoice::Kind::Operator)
                    operators.push_back(op[g]);
                else
                    numbers.push_back(number[g]);
            }
            const int total = foldLeftToRight(numbers, operators, 0);
            if (!top || total > *top) top = total;
            // Only the sign matters to the caller, so the other paths need no folding once one
            // reaches zero.
            if (*top >= 0) return *top;  // this draw leaves a path that pays
            // Steps to the next path like a counter, the first row fastest: for two rows of two,
            // (0,0), (1,0), (0,1), (1,1). A carry past the last row means all paths were seen.
            std::size_t r = 0;
            for (; r < rows.size(); ++r) {
                if (rows[r].empty()) continue;
                if (++pick[r] < rows[r].size()) break;
                pick[r] = 0;
            }
            if (r == rows.size()) return *top;
        }
    };
    // Every draw in turn, gate by gate.
    std::function<std::optional<int>(std::size_t)> tryFrom =
        [&](std::size_t g) -> std::optional<int> {
        if (g == gates.size()) {
            const int b = best();
            return b < 0 ? std::optional<int>(b) : std::nullopt;
        }
        const GateChoice& c = *gates[g].choice;
        if (c.kind == GateChoice::Kind::Brain) {
            // Every path reads the same brain power, so this gate adds no draws.
            number[g] = brainPower;
            return tryFrom(g + 1);
        }
        if (c.kind == GateChoice::Kind::Number) {
            for (int v = 1; v <= 9; ++v) {
                number[g] = v;
                if (auto bad = tryFrom(g + 1)) return bad;
            }
            return std::nullopt;
        }
        // The arrays need no reset between draws, since each gate is written again before best
        // reads it.
        for (const std::string& o : c.operators) {
            op[g] = o;
            if (auto bad = tryFrom(g + 1)) return bad;
        }
        return std::nullopt;
    };
    return tryFrom(0);
}

}  // namespace bl
