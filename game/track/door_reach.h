// Whether every runner can answer a door set: a swipe always glides to a side lane, so before a
// centring trigger a runner is on x -1 or +1 when it meets a set, and after one only on the
// centre line. A right pane must stand in such a lane whichever way the set's shuffle falls,
// and each such lane needs a pane of its own, or a runner there passes the set unanswered.
#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace bl {

// The lanes a runner can be in at a door set: {0} once a centring trigger stands before it,
// {-1, +1} otherwise.
std::vector<int> reachableLanes(bool afterCentring);

// What is wrong with the built door set `piece` (its Door_Answer_Manage on the root) for a
// runner in `lanes`, tried with both shuffle outcomes; each fault a few words without the
// file ("its right pane Glass_Pane can stand on the centre line, ..."). Leaves Door_Obj[0]
// in the offset place.
std::vector<std::string> doorSetReachFaults(GameObject& piece, const std::vector<int>& lanes);

}  // namespace bl
