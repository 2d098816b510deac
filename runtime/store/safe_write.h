// Writing a whole file that the user named on the command line (a replay, a report, a
// screenshot): built in a temporary file made exclusively beside the target and renamed over
// it, so a reader never sees half a file, a planted link is never followed, and a target that
// is not a plain file (a device, a folder, a link) is refused rather than replaced.
#pragma once

#include <string>
#include <string_view>

namespace bl {

// False with one line in `error` ("<path>: <fault>") when the file could not be written in
// full; nothing is left behind then, and whatever was at `path` is unchanged.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& error);

// The refusals writeFileSafely would make before writing anything, so a command can refuse a
// bad target before a long run. Empty when the target looks writable.
std::string checkWriteTarget(const std::string& path);

}  // namespace bl
