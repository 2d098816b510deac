/*
 * Checks a built level's pieces and returns readable fault lines. levelFileFaults passes one list
 * of pieces through three checks, which append to a shared vector: order and overlap, then door
 * sets, then finish gates. The checks rely on the pieces being in file order and on every built
 * pointer being set. The remaining functions answer questions about the loaded level scene and
 * about behaviour types.
 */
#include "game/track/content_rules.h"

#include <cstdio>
#include <optional>

#include "game/arithmetic/door_answer_manage.h"
#include "game/arithmetic/win_math_q.h"
#include "game/common/vocabulary.h"
#include "game/track/door_reach.h"
#include "game/track/footprint.h"
#include "game/track/gate_paths.h"
#include "game/track/level_invariants.h"

namespace bl::content_rules {

namespace {

// %g drops trailing zeros, so 12.5 prints as "12.5" and 30 as "30".
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Uses the piece's place among the file's children, which can differ from its position in the
// pieces vector.
std::string where(const LevelPiece& p) {
    return "/children/" + std::to_string(p.index);
}

// Finish gates that cannot leave a good player with nothing: rows of gates at one depth, the
// brain-power gate at the start value of 1 (a runner that gained nothing and lost nothing).
void checkGatePaths(const std::string& file, const std::vector<LevelPiece>& pieces,
                    std::vector<std::string>& faults) {
    constexpr float kRowDepth = 0.6f;
    std::vector<std::vector<GateChoice>> rows;
    float rowZ = 0.0f;
    std::size_t firstIndex = 0;
    float firstZ = 0.0f;
    for (const LevelPiece& p : pieces) {
        const GameObject& piece = *p.built;
        const Win_Math_Q* gate = piece.getComponent<Win_Math_Q>();
        if (!gate) continue;
        const float z = piece.transform().position().z;
        // Depth is measured from the row's first gate, not the previous one: gates at z 10, 10.5
        // and 11 give two rows, since 11 is 1.0 past 10. A gate standing before rowZ also joins
        // the current row.
        if (rows.empty() || z - rowZ > kRowDepth) {
            if (rows.empty()) {
                firstIndex = p.index;
                firstZ = z;
            }
            rows.emplace_back();
            rowZ = z;
        }
        GateChoice c;
        if (gate->IS_OPERATOR) {
            c.kind = GateChoice::Kind::Operator;
            c.operators = gate->All_Operator;
        } else if (gate->IS_MIND_NUM) {
            c.kind = GateChoice::Kind::Brain;
        }
        rows.back().push_back(c);
    }
    // A value comes back only when some draw leaves even the best path below zero; it is that best
    // total.
    if (const std::optional<int> best = worstDrawBestTotal(rows, 1))
        faults.push_back(
            file + ": /children/" + std::to_string(firstIndex) + ": the gates from z " +
            number(firstZ) +
            " can draw values for which every path pays below zero (the best folds to " +
            std::to_string(*best) + "), so a win would pay nothing however the player chose");
}

// Door sets a runner can answer: on the side lanes until a centring trigger, on the centre
// line after it.
void checkDoorSets(const std::string& file, const std::vector<LevelPiece>& pieces,
                   std::vector<std::string>& faults) {
    bool centred = false;
    for (const LevelPiece& p : pieces) {
        GameObject& piece = *p.built;
        // The flag is set before the door test and never cleared, so a tagged piece counts as
        // centred itself, as does everything after it in the list.
        if (piece.compareTag(tags::IS_CENTER)) centred = true;
        if (!piece.getComponent<Door_Answer_Manage>()) continue;
        // This call moves the panes to try both shuffle outcomes and leaves the set in the draw 0
        // arrangement.
        for (const std::string& f : doorSetReachFaults(piece, reachableLanes(centred)))
            faults.push_back(file + ": " + where(p) + ": " + p.prefab + " at z " +
                             number(piece.transform().position().z) + ": " + f);
    }
}

// Pieces in order along the track, none standing on another's ground.
void checkOrder(const std::string& file, const std::vector<LevelPiece>& pieces,
                std::vector<std::string>& faults) {
    struct Ground {
        float z;
        Footprint ground;
    };
    // Parallel to pieces: entry k describes pieces[k], which says() relies on.
    std::vector<Ground> grounds;
    for (const LevelPiece& p : pieces)
        grounds.push_back({p.built->transform().position().z, footprintOf(*p.built)});
    auto says = [&](std::size_t k) { return pieces[k].prefab + " at z " + number(grounds[k].z); };
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        // Equal depths pass here; the overlap test below decides whether such pieces collide.
        if (k > 0 && grounds[k].z < grounds[k - 1].z) {
            faults.push_back(file + ": " + where(pieces[k]) + ": " + says(k) +
                             " is out of order: it comes after " + says(k - 1) + " (" +
                             where(pieces[k - 1]) + ") but stands before it");
            // Only the first fault in the file is reported, whether of order or of overlap.
            break;
        }
        bool overlapped = false;
        // Compares with all earlier pieces, not just the previous one, because a long piece can
        // reach past its neighbour.
        for (std::size_t j = 0; j < k && !overlapped; ++j) {
            if (grounds[k].ground.overlaps(grounds[j].ground)) {
                faults.push_back(file + ": " + where(pieces[k]) + ": " + says(k) + " overlaps " +
                                 says(j) + " (" + where(pieces[j]) + ")");
                overlapped = true;
            }
        }
        if (overlapped) break;
    }
}

}  // namespace

bool keepsFirstCopy(std::string_view type) {
    return type == "Sound_Manager" || type == "AdsController";
}

std::vector<std::string> levelSceneFaults() {
    // The bl:: qualifier is needed: without it the name would resolve to this function and recurse
    // forever.
    return bl::levelSceneFaults();
}

std::vector<std::string> levelFileFaults(const std::string& file,
                                         const std::vector<LevelPiece>& pieces) {
    std::vector<std::string> faults;
    // Runs first so that the footprints are taken before checkDoorSets moves any panes.
    checkOrder(file, pieces, faults);
    checkDoorSets(file, pieces, faults);
    checkGatePaths(file, pieces, faults);
    return faults;
}

}  // namespace bl::content_rules
