#include "game/track/door_reach.h"

#include <algorithm>
#include <set>

#include "game/arithmetic/door_answer_manage.h"
#include "game/arithmetic/math_door_glass.h"
#include "game/track/footprint.h"

namespace bl {

namespace {

// Half the width of a runner's capsule: a pane that reaches this near a lane's line is run
// through by a runner on it.
constexpr float kRunnerHalfWidth = 0.3f;

std::string laneName(int lane) {
    return lane == 0 ? "the centre line" : lane < 0 ? "x -1" : "x +1";
}

std::string laneList(const std::vector<int>& lanes) {
    std::string s;
    for (std::size_t i = 0; i < lanes.size(); ++i)
        s += (i ? (i + 1 == lanes.size() ? " and " : ", ") : "") + laneName(lanes[i]);
    return s;
}

// The lanes (-1, 0, +1) a pane meets a runner on.
std::set<int> lanesOf(const GameObject& pane) {
    std::set<int> out;
    const Footprint f = footprintOf(pane);
    if (f.empty) return out;
    for (int lane = -1; lane <= 1; ++lane)
        if (f.maxX > lane - kRunnerHalfWidth && f.minX < lane + kRunnerHalfWidth) out.insert(lane);
    return out;
}

}  // namespace

std::vector<int> reachableLanes(bool afterCentring) {
    if (afterCentring) return {0};
    return {-1, 1};
}

std::vector<std::string> doorSetReachFaults(GameObject& piece, const std::vector<int>& lanes) {
    Door_Answer_Manage* set = piece.getComponent<Door_Answer_Manage>();
    if (!set) return {};
    const std::set<int> reach(lanes.begin(), lanes.end());
    const std::vector<Math_Door_Glass*> panes =
        piece.getComponentsInChildren<Math_Door_Glass>();  // a pane switched off breaks for no one
    // Each shuffle outcome's faults: draw 0 puts Door_Obj[0] in the offset place, draw 1
    // Door_Obj[1]; the set is left in the first.
    std::vector<std::string> seen[2];
    for (const int draw : {1, 0}) {
        set->Place_Doors(draw);
        std::set<int> covered;
        for (const Math_Door_Glass* pane : panes) {
            const std::set<int> on = lanesOf(pane->gameObject());
            bool reachable = false;
            for (int lane : on)
                if (reach.count(lane)) {
                    reachable = true;
                    covered.insert(lane);
                }
            if (pane->IS_answer && !reachable)
                seen[draw].push_back(
                    "its right pane " + pane->gameObject().name + " can stand " +
                    (on.empty() ? std::string("off every lane") : "on " + laneName(*on.begin())) +
                    ", where no runner can be (runners meet this set on " + laneList(lanes) + ")");
        }
        if (covered.size() < reach.size()) {
            std::vector<int> bare;
            for (int lane : lanes)
                if (!covered.count(lane)) bare.push_back(lane);
            seen[draw].push_back("has a pane on " + std::to_string(covered.size()) + " of the " +
                                 std::to_string(reach.size()) + " lanes a runner can be in (" +
                                 laneList(lanes) + "): none on " + laneList(bare));
        }
    }
    // A fault of both outcomes is one line; one of a single outcome says which.
    std::vector<std::string> faults;
    for (const int draw : {0, 1})
        for (const std::string& f : seen[draw]) {
            const bool both =
                std::find(seen[1 - draw].begin(), seen[1 - draw].end(), f) != seen[1 - draw].end();
            if (both && draw == 1) continue;
            faults.push_back(both ? f
                                  : f + " when Door_Obj[" + std::to_string(draw) +
                                        "] takes the offset place");
        }
    return faults;
}

}  // namespace bl
