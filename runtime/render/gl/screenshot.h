// Writing what the GL context drew as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bl {

// The most pixels a window or a screenshot may have (8192x8192). Each picture of it takes
// 256 MiB as RGBA, and a screenshot holds three such (the drawable, the copy read back, the
// encoder's rows): a larger one is refused before anything is allocated.
inline constexpr long long kMaxPicturePixels = 8192LL * 8192LL;
// Empty when a width x height `what` (window, screenshot) is within kMaxPicturePixels, else
// the fault.
std::string pictureSizeFault(int width, int height, const char* what);

// The drawable's pixels as RGBA bytes, rows bottom-up as GL reads them.
std::vector<std::uint8_t> readPixels(int width, int height);
// False with one line in `error` when the file cannot be written or the picture is too large.
bool writeScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace bl
