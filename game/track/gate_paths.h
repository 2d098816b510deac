// Whether a level's finish gates can leave a winner with nothing: the runner takes one gate of
// each row, and the gates draw their numbers (1 to 9) and operators as the level starts. A
// level is unsound when some draw leaves every path below zero, so that however well the
// player chooses, the win pays nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bl {

// One gate as the check sees it: a number gate, the brain-power gate (taken at `brainPower`)
// or an operator gate with its operators.
struct GateChoice {
    enum class Kind { Number, Brain, Operator } kind = Kind::Number;
    std::vector<std::string> operators;
};

// A draw of the gates' values for which every path through `rows` (one gate per row, in row
// order) folds below zero, written as its best total; none when every draw leaves a path at
// zero or above, or when the rows are too many to try every draw.
std::optional<int> worstDrawBestTotal(const std::vector<std::vector<GateChoice>>& rows,
                                      int brainPower);

}  // namespace bl
