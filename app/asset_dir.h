// Where a run finds the game's assets: the folder given with --assets, else the one installed
// beside the executable, else (a development build run from its own build tree) the source
// tree. Every folder must carry the marker of this game's version, so an installed binary never
// reads another release's scenes without saying so.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bl {

// The marker file at the top of every asset folder: one line "brainlane assets <version>".
inline constexpr const char* kAssetMarkerName = "version.txt";

struct AssetLookup {
    std::string version;                              // the version the marker must name
    std::optional<std::filesystem::path> besideExe;   // <exe>/../share/brainlane/assets, when known
    std::optional<std::filesystem::path> sourceTree;  // only for a binary inside its build tree
};

struct AssetDirResult {
    std::string path;   // the folder to read, when found
    std::string error;  // one line naming the folder (or the places tried) and the fault
    bool ok() const { return error.empty(); }
};

// "" when `dir` is a readable asset folder of `version`; else the fault, naming `dir`.
std::string checkAssetDir(const std::filesystem::path& dir, const std::string& version);

// The folder a run uses. A given folder is the only one tried. Otherwise the first candidate
// that exists is the one used and checked (a broken installed folder is reported, not skipped).
AssetDirResult findAssetDir(const std::optional<std::string>& given, const AssetLookup& lookup);

// The lookup for the running executable: `assetsFromExe` is the installed assets folder
// relative to the executable's own folder; the source tree is added only when this build
// carries one and the executable runs from inside its build folder.
AssetLookup thisBinaryAssetLookup(const std::string& assetsFromExe);

// The running executable's absolute path (from /proc/self/exe), or nothing.
std::optional<std::filesystem::path> thisExecutable();

}  // namespace bl
