// `check`'s rules for a game that can be played to an end: a build list with scenes in it,
// every level track with a win trigger (the end trigger or the end blocks) and a finish line,
// runner speeds a race can be run at, meshes the renderer draws, and colours within 0..1.
#pragma once

#include <string>
#include <vector>

namespace bl {

// One line per fault, naming the file and the place in it.
std::vector<std::string> finishableFaults(const std::string& assetDir, int sceneCount);

}  // namespace bl
