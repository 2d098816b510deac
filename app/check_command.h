// `brainlane check`: every scene of the build list and every prefab validated, one line per
// fault, so a designer hears about a broken file before a player does.
#pragma once

#include <ostream>
#include <string>

namespace bl {

// 0 when everything is sound; 1 with the faults on `err` otherwise.
int runCheck(const std::string& assetDir, std::ostream& out, std::ostream& err);

}  // namespace bl
