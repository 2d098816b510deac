// How large a picture, font or sound file the game takes, checked from the file's size and
// header before anything is decoded: a small file that claims a huge picture would otherwise
// be given the memory it claims. The loaders skip such a file; `check` refuses it.
#pragma once

#include <cstdint>
#include <string>

namespace bl {

inline constexpr int kMaxPictureSide = 4096;
inline constexpr std::uintmax_t kMaxPictureFileBytes = 32u << 20;
inline constexpr std::uintmax_t kMaxFontFileBytes = 32u << 20;
inline constexpr std::uintmax_t kMaxSoundFileBytes = 16u << 20;

// Empty when the PNG file at `path` is within the limits (at most `maxSide` pixels on a side),
// else the fault, without the path.
std::string pictureFault(const std::string& path, int maxSide = kMaxPictureSide);
// The same with a width and a height of its own (a catalogue's size for the picture).
std::string pictureFault(const std::string& path, int maxWidth, int maxHeight);
// Empty when the file is at most `limit` bytes, else the fault, without the path.
std::string fileSizeFault(const std::string& path, std::uintmax_t limit);

}  // namespace bl
