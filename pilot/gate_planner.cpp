/*
 * Picks a lane for the next undecided gate row by trying each reachable sequence of lanes and
 * folding the numbers and operators collected along it into one result. planGates starts a
 * depth-first Search, whose visit extends the path row by row and scores it with foldGates at the
 * end. The highest result wins, then the fewest lane moves.
 */
#include "pilot/gate_planner.h"

#include <cmath>
#include <limits>

namespace bl {

// Folds strictly left to right without precedence: 5, 3, 2 with + and * gives (5 + 3) * 2 = 16. An
// operator with no number after it is skipped, and numbers beyond the operators are ignored.
std::int32_t foldGates(const std::vector<int>& numbers, const std::vector<char>& ops) {
    if (numbers.empty()) return 0;
    // Unsigned arithmetic makes overflow wrap, where signed overflow would be undefined.
    std::uint32_t total = static_cast<std::uint32_t>(numbers[0]);
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (i + 1 >= numbers.size()) continue;
        const std::uint32_t b = static_cast<std::uint32_t>(numbers[i + 1]);
        const auto sa = static_cast<std::int32_t>(total), sb = static_cast<std::int32_t>(b);
        switch (ops[i]) {
            case '+':
                total += b;
                break;
            case '-':
                total -= b;
                break;
            case '*':
                total *= b;
                break;
            case '/':
                // Dividing by zero yields 0; the minimum divided by -1 does not fit, so the total
                // stays as it is.
                if (sb == 0 || (sa == std::numeric_limits<std::int32_t>::min() && sb == -1))
                    total = sb == 0 ? 0u : total;
                else
                    total = static_cast<std::uint32_t>(sa / sb);
                break;
            default:
                break;
        }
    }
    return static_cast<std::int32_t>(total);
}

bool laneStepAllowed(int from, int to, int steps) {
    if (from == to) return true;
    // A swipe sends the runner all the way to one side; nothing brings it back to the centre.
    return to != 0 && steps >= 1;
}

namespace {

struct Search {
    const std::vector<GateRow>& rows;
    float lanesPerUnit;
    std::vector<int> numbers;
    std::vector<char> ops;
    bool found = false;
    std::int32_t best = 0;
    int bestMoves = 0;
    int bestFirst = 0;

    // Each take needs its untake in reverse order, since all branches share these two lists.
    void take(const GateOption& o) {
        if (o.kind == GateOption::Kind::Number) numbers.push_back(o.number);
        if (o.kind == GateOption::Kind::Operator) ops.push_back(o.op);
    }
    void untake(const GateOption& o) {
        if (o.kind == GateOption::Kind::Number) numbers.pop_back();
        if (o.kind == GateOption::Kind::Operator) ops.pop_back();
    }
    // Rounds down, so 3 units at 0.5 lanes per unit allow one step; a row behind gives 0.
    int reach(float dz) const {
        return std::max(0, static_cast<int>(std::floor(dz * lanesPerUnit)));
    }

    void visit(std::size_t i, int lane, float z, int moves, int first) {
        if (i == rows.size()) {
            const std::int32_t r = foldGates(numbers, ops);
            if (!found || r > best || (r == best && moves < bestMoves)) {
                found = true;
                best = r;
                bestMoves = moves;
                bestFirst = first;
            }
            return;
        }
        const GateRow& row = rows[i];
        // A decided row adds its gate but leaves z alone, so reach to the next open row still
        // counts from the earlier point.
        if (row.decided) {
            take(row.taken);
            visit(i + 1, lane, z, moves, first);
            untake(row.taken);
            return;
        }
        const int steps = reach(row.z - z);
        for (int to = -1; to <= 1; ++to) {
            if (!laneStepAllowed(lane, to, steps) || row.blocked[to + 1]) continue;
            const GateOption& o = row.lanes[to + 1];
            take(o);
            visit(i + 1, to, row.z, moves + std::abs(to - lane), first == 2 ? to : first);
            untake(o);
        }
    }
};

}  // namespace

GatePlan planGates(const std::vector<GateRow>& rows, int laneNow, float zNow, float lanesPerUnit) {
    GatePlan plan;
    bool open = false;
    for (const GateRow& r : rows) open = open || !r.decided;
    if (!open) return plan;
    Search s{rows, lanesPerUnit, {}, {}, false, 0, 0, 0};
    // `first` carries 2 until the first open row picks its lane.
    s.visit(0, laneNow, zNow, 0, 2);
    if (!s.found) return plan;
    plan.any = true;
    plan.lane = s.bestFirst == 2 ? laneNow : s.bestFirst;
    plan.result = s.best;
    return plan;
}

}  // namespace bl
