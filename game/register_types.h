// Registers every behaviour type of the game with the scene type registry.
#pragma once

namespace bl {

void registerGameTypes();

}  // namespace bl
