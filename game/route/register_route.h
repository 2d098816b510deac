#pragma once

namespace bl {

// The route trackers and the rank manager, for scene files.
void registerRouteTypes();

}  // namespace bl
