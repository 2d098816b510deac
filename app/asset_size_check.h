// `check`'s refusal of picture, sound and font files the game would not load: too large a
// file, or a picture that claims more pixels than the game takes.
#pragma once

#include <string>
#include <vector>

namespace bl {

// One line per fault, "<file>: <fault>".
std::vector<std::string> assetSizeFaults(const std::string& assetDir);

}  // namespace bl
