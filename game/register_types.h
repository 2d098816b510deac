// Registers every behaviour type of the game with the scene type registry, and declares the
// kinds of its settings-store keys (platform/store_keys.h).
#pragma once

namespace bl {

void registerGameTypes();

}  // namespace bl
