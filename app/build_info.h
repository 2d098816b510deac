// What this build is: the game's version and the commit it was built from.
#pragma once

#include <string>

namespace bl {

const char* buildVersion();  // "0.1"
const char*
buildCommit();  // abbreviated commit, "-dirty" when built with local changes, or "unknown"
std::string versionLine();  // "brainlane 0.1 (commit ...)"

}  // namespace bl
