#pragma once

namespace bl {

void registerShootingTypes();

}  // namespace bl
