// The one test an address passes before anything outside the game is asked to open it.
#pragma once

#include <string_view>

namespace bl {

// Well-formed https addresses only: ASCII, no spaces or control characters, bounded length.
bool isSafeHttpsUrl(std::string_view url);

}  // namespace bl
