#pragma once

namespace bl {

// The types a level's track file uses beyond the pieces' own: the level's opponent set-up.
void registerTrackTypes();

}  // namespace bl
