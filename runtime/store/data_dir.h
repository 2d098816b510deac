// Where the game keeps its files: the --data-dir folder when given, else the XDG data folder.
// The folder is created on first use; the settings store lives in it as settings.db.
#pragma once

#include <optional>
#include <string>

namespace bl {

inline constexpr char kSettingsFileName[] = "settings.db";

struct DataDirResult {
    // The folder, existing and a directory, when `error` is empty.
    std::string path;
    // One line naming the folder, where it came from and the fault.
    std::string error;
    bool ok() const { return error.empty(); }
};

// `cliDir`, else $XDG_DATA_HOME/brainlane, else $HOME/.local/share/brainlane.
DataDirResult resolveDataDir(const std::optional<std::string>& cliDir);
// The same with the environment passed in (null or empty means unset), for tests.
DataDirResult resolveDataDir(const std::optional<std::string>& cliDir, const char* xdgDataHome,
                             const char* home);

std::string settingsStorePath(const std::string& dataDir);

}  // namespace bl
