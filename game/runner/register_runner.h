#pragma once

namespace bl {

void registerRunnerTypes();

}  // namespace bl
