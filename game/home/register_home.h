#pragma once

namespace bl {

// The settings panel and the rate and share buttons, for scene files.
void registerHomeTypes();

}  // namespace bl
