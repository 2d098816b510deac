// Reading motion sets from JSON (the format is in docs/scene-format.md, "Motion clips"): the
// same strict reading as scene files, and one line `file: /json/pointer: fault` per refusal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/animation/motion.h"

namespace bl {

// The set in `text`, named `setName`; nothing with `error` set when the text is refused.
std::optional<MotionSet> parseMotionSet(std::string_view text, std::string_view fileName,
                                        const std::string& setName, std::string& error);

// Every sound `<folder>/<Name>.json` as the set Name. A refused file is left out, with its
// fault line logged and added to `faults`; a missing folder holds no sets.
MotionSets readMotionFolder(const std::filesystem::path& folder,
                            std::vector<std::string>* faults = nullptr);

// Installs the folder's sets, read when a clip player first asks for one.
void useMotionFolder(const std::filesystem::path& folder);

}  // namespace bl
