// The game's own rules for its shipped content, on top of the loader's, as `check` applies
// them: the level scene's invariants, the order, spacing, door sets and finish gates of each
// level's pieces as built, and which behaviours keep their first copy when a later scene brings
// another. The command reads the files; the rules are the game's. One line per fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace bl::content_rules {

// Behaviour types that live for the whole run once published, and whose later copies destroy
// their own objects as their scene loads: a binding to a later copy does nothing.
bool keepsFirstCopy(std::string_view type);

// The faults of the level scene now loaded; none for a scene that is not the level's.
std::vector<std::string> levelSceneFaults();

// One piece of a level file: a direct child that is a prefab instance, in file order, with its
// built copy (child `index` of the built level).
struct LevelPiece {
    std::size_t index = 0;  // its place among the file's children
    std::string prefab;     // the prefab it instantiates
    GameObject* built = nullptr;
};
// The faults of one level file's pieces, each line starting with `file`.
std::vector<std::string> levelFileFaults(const std::string& file,
                                         const std::vector<LevelPiece>& pieces);

}  // namespace bl::content_rules
