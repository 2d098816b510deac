#pragma once

namespace bl {

// The level environment's track and the level's opponent set-up, for scene files.
void registerTrackTypes();

}  // namespace bl
