/*
 * Picks one folder by precedence, creates it if it is missing and returns its canonical path, or
 * an empty path with an error. The one-argument resolveDataDir only reads the environment and
 * passes it to the three-argument one, which settles on the first usable source. A fault in that
 * folder is then final: the next source is not tried. ensureFolder does the disk work, and the
 * rest is string handling.
 */
#include "runtime/store/data_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runtime/store/one_line.h"

namespace bl {
namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// The size test keeps the root: "///" becomes "/", not an empty name.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// "/" and "/home/x/" both join without a doubled slash.
std::string join(const std::string& base, const std::string& tail) {
    std::string head = withoutTrailingSlashes(base);
    return head == "/" ? tail : head + tail;
}

DataDirResult ensureFolder(const std::string& path, const std::string& source) {
    auto fail = [&](const std::string& fault) {
        return DataDirResult{{},
                             oneLine(path + ": " + fault + " (data folder from " + source + ")")};
    };
    namespace fs = std::filesystem;
    std::error_code ec;
    // The system resolves the name once the folder is there: SQLite's own reading of a
    // relative name with more ".." than the working folder is deep fails.
    auto resolved = [&]() -> DataDirResult {
        std::error_code rc;
        fs::path real = fs::canonical(path, rc);
        if (rc) return fail("cannot resolve the folder (" + rc.message() + ")");
        return {real.string(), {}};
    };
    // status() follows links, so a link to a folder passes as a folder.
    fs::file_status status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) return fail("exists but is not a directory");
        return resolved();
    }
    fs::create_directories(path, ec);
    if (ec) return fail("cannot create the folder (" + ec.message() + ")");
    // The error code alone does not prove that a folder is there, so the path is looked at again.
    if (!fs::is_directory(path, ec)) return fail("cannot create the folder");
    return resolved();
}

}  // namespace

DataDirResult resolveDataDir(const std::optional<std::string>& cliDir) {
    return resolveDataDir(cliDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

DataDirResult resolveDataDir(const std::optional<std::string>& cliDir, const char* xdgDataHome,
                             const char* home) {
    if (cliDir) {
        // An option given as empty stops here; only one not given at all falls through to the
        // environment.
        if (cliDir->empty()) return {{}, "--data-dir: the folder name is empty"};
        return ensureFolder(withoutTrailingSlashes(*cliDir), "--data-dir");
    }
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (isSet(xdgDataHome) && xdgDataHome[0] == '/') {
        // With XDG_DATA_HOME as "/home/x/" the folder is "/home/x/brainlane".
        return ensureFolder(join(xdgDataHome, "/brainlane"), "XDG_DATA_HOME");
    }
    if (isSet(home)) {
        return ensureFolder(join(home, "/.local/share/brainlane"), "HOME");
    }
    return {{}, "data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir"};
}

std::string settingsStorePath(const std::string& dataDir) {
    return join(dataDir, std::string("/") + kSettingsFileName);
}

}  // namespace bl
