// `brainlane replay FILE`: a run recorded by `sim --levels --record` played again from its
// starting store with its actions by frame, checked against the recording as it goes.
#pragma once

#include <ostream>
#include <string>

namespace bl {

// 0 when the run comes out the same; 1 with one line naming the file and the fault for a file
// refused, or where the runs part.
int runReplay(const std::string& file, const std::string& assetDir, std::ostream& out,
              std::ostream& err);

}  // namespace bl
