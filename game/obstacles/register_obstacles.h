#pragma once

namespace bl {

// The obstacle behaviours that act on runners and targets, for scene files.
void registerObstaclesTypes();

}  // namespace bl
