// A small binary record serializer for the game's save files: a versioned, checked envelope
// around a flat list of 32-bit fields, so a short or foreign file reads as "no record".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bl {

class BinarySerializer {
  public:
    // Writes `fields` under `recordType` to `path`, replacing the file only once the new
    // contents are complete on disk. False on any failure; the old file is then untouched.
    static bool write(const std::string& path, std::uint32_t recordType,
                      const std::vector<std::int32_t>& fields);
    // The fields, or nothing when the file is missing, short, foreign, of another record type
    // or version, or damaged.
    static std::optional<std::vector<std::int32_t>> read(const std::string& path,
                                                         std::uint32_t recordType,
                                                         std::size_t fieldCount);
};

}  // namespace bl
