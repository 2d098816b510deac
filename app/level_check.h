// The game's own rules for the shipped content, on top of the loader's: the level scene's
// invariants (environments, questions, runners, gates, reachable stoppers), the order and
// spacing of the pieces in each level file, and click bindings aimed at an object that goes
// away as its scene loads. One line per fault, naming the file.
#pragma once

#include <string>
#include <vector>

namespace bl {

class JsonSceneSource;

// `source` must already be sound (its checkAll() empty); it is installed while checking.
std::vector<std::string> gameContentFaults(JsonSceneSource& source, const std::string& assetDir);

}  // namespace bl
