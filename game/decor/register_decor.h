#pragma once

namespace bl {

// The spinners, movers, facing, push-up and self-removing decoration, for scene files.
void registerDecorTypes();

}  // namespace bl
