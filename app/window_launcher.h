// `brainlane play` from the headless binary: the window front end (SDL2, OpenGL, audio) is a
// program of its own, so `sim`, `check` and `prefs` never load a graphics or audio library.
// It is found at a fixed place relative to this executable, never through PATH or a library
// search path, and started without a shell, with this run's own arguments.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace bl {

// The window front end for this executable: `windowFromExe` resolved against its folder.
std::optional<std::filesystem::path> windowFrontEnd(const char* windowFromExe);

// Replaces this process with the window front end, passing argv on. Returns only when it
// cannot be started: 1, with one line on `err` naming the program and why.
int startWindowFrontEnd(const char* windowFromExe, char** argv, std::ostream& err);

}  // namespace bl
