/*
 * Hands out the version and commit fixed at compile time, alone or as one line.
 */
#include "app/build_info.h"

#include "build_commit.h"

namespace bl {

const char* buildVersion() {
    return BRAINLANE_VERSION;
}
const char* buildCommit() {
    return BRAINLANE_COMMIT;
}
std::string versionLine() {
    return std::string("brainlane ") + buildVersion() + " (commit " + buildCommit() + ")";
}

}  // namespace bl
