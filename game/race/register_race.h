#pragma once

namespace bl {

// The match manager, the finish line and the game dialogs, for scene files.
void registerRaceTypes();

}  // namespace bl
