#pragma once

namespace bl {

// The shop and the behaviours that show its chosen items.
void registerShopTypes();

}  // namespace bl
