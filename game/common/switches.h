// The settings-switch convention: a stored 0 (also a fresh install's absent key) means on.
#pragma once

#include <string_view>

#include "platform/settings.h"

namespace bl {

inline bool isSwitchOn(std::string_view key) {
    return Settings::GetInt(key) == 0;
}

}  // namespace bl
