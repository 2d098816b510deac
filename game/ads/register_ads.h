#pragma once

namespace bl {

// The ad controller, the SDK start-ups and the direct ad buttons, for scene files.
void registerAdsTypes();

}  // namespace bl
