// Registers every component type the runtime itself provides with the scene type registry.
#pragma once

namespace bl {

void registerRuntimeTypes();

}  // namespace bl
