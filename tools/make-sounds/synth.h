// The game's sound effects and music, made from oscillators and noise so no recording is
// needed. Every clip is a pure function of its name and length: the same build writes the same
// bytes on every machine (our own noise generator, no library randomness, no clock).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bl::sounds {

inline constexpr int kSampleRate = 22050;

// Mono 16-bit samples for the clip, exactly round(seconds * kSampleRate) long; nothing when no
// recipe knows the name.
std::optional<std::vector<std::int16_t>> render(const std::string& clip, double seconds);

// A canonical 44-byte-header PCM WAV file of the samples.
std::vector<unsigned char> wavFile(const std::vector<std::int16_t>& samples);

}  // namespace bl::sounds
