// Choosing a path through the rows of finish gates: each row offers at most one gate per lane
// (a number, an operator or the brain power), a taken gate closes its row, and the taken values
// fold left to right into the level's result. The planner tries every lane sequence the runner
// can still make and keeps the one with the highest result.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bl {

struct GateOption {
    enum class Kind : std::uint8_t { None, Number, Operator };
    Kind kind = Kind::None;
    int number = 0;  // Number
    char op = 0;     // Operator: '+', '-', '*', '/'; 0 for one that does nothing
};

struct GateRow {
    float z = 0.0f;
    std::array<GateOption, 3> lanes;  // lanes -1, 0, +1
    bool decided = false;             // taken already, or passed by
    GateOption taken;                 // the value that was taken, when decided
    std::array<bool, 3> blocked{};    // a hazard stands in that lane at this row
};

// The game's fold of numbers and operators: left to right, operator i with number i + 1,
// 32-bit wrapping, division truncating and giving 0 for a zero divisor.
std::int32_t foldGates(const std::vector<int>& numbers, const std::vector<char>& ops);

// Whether the runner can be in lane `to` at a point it reaches from lane `from` with room for
// `steps` swipes: a swipe sends it to the left or right lane, never back to the centre.
bool laneStepAllowed(int from, int to, int steps);

struct GatePlan {
    bool any = false;  // some row is still open
    int lane = 0;      // the lane to be in for the first open row (-1, 0, +1)
    std::int32_t result = 0;
};

// `laneNow` is where the runner is; `lanesPerUnit` how many swipes it can finish per unit of
// track (so between rows dz apart it has room for floor(dz * lanesPerUnit) of them).
GatePlan planGates(const std::vector<GateRow>& rows, int laneNow, float zNow, float lanesPerUnit);

}  // namespace bl
