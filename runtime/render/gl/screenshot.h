// Writing what the GL context drew as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bl {

// The drawable's pixels as RGBA bytes, rows bottom-up as GL reads them.
std::vector<std::uint8_t> readPixels(int width, int height);
// False with one line in `error` when the file cannot be written.
bool writeScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace bl
