/*
 * Chooses the one folder a run reads its assets from and checks that it belongs to this version.
 * findAssetDir settles on a candidate and passes it to checkAssetDir, which tests the folder
 * itself, then has readMarker fetch the marker's first line and compares the version in it. Faults
 * travel as text, an empty string meaning none, so a result holds either a path or an error.
 * thisBinaryAssetLookup prepares the candidates from the executable's path and from macros set by
 * the build.
 */
#include "app/asset_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace bl {

namespace {

constexpr std::string_view kMarkerPrefix = "brainlane assets ";

std::string errnoText(int e) {
    return std::generic_category().message(e);
}

// The marker's first line, without its line end; nothing with `error` set when unreadable.
std::optional<std::string> readMarker(const std::filesystem::path& dir, std::string& error) {
    const std::filesystem::path marker = dir / kAssetMarkerName;
    const int fd = ::open(marker.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // errno is copied at once, because building the message allocates and may change it.
        const int e = errno;
        error = e == ENOENT ? dir.string() + ": not a Brainlane asset folder (it has no " +
                                  kAssetMarkerName + ")"
                            : dir.string() + ": cannot read the asset folder (" + marker.string() +
                                  ": " + errnoText(e) + ")";
        return std::nullopt;
    }
    struct stat st {};
    // Asked of the open descriptor, so the file tested is the very one read below. Opening a
    // directory read-only succeeds, and this is where it is turned away.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = marker.string() + ": not a file, so " + dir.string() +
                " is not a Brainlane asset folder";
        return std::nullopt;
    }
    // One read is enough for a single short line; anything past 256 bytes is ignored.
    char buf[256];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // Saved before close, which can set errno itself.
    const int e = errno;
    ::close(fd);
    if (n < 0) {
        error = dir.string() + ": cannot read the asset folder (" + marker.string() + ": " +
                errnoText(e) + ")";
        return std::nullopt;
    }
    std::string text(buf, static_cast<std::size_t>(n));
    // With no line end the search gives npos, and erase(npos) would throw; min turns it into the
    // length, where erase removes nothing.
    text.erase(std::min(text.find_first_of("\r\n"), text.size()));
    return text;
}

#if defined(BRAINLANE_SOURCE_ASSET_DIR) && defined(BRAINLANE_BUILD_DIR)
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Compares whole path components, so /a/build2 is not inside /a/build as a plain text prefix
    // would have it. A folder written with a trailing slash ends in an empty component, which the
    // second test accepts.
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end() || (f->empty() && std::next(f) == folder.end());
}
#endif

}  // namespace

std::string checkAssetDir(const std::filesystem::path& dir, const std::string& version) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(dir, ec);
    // Tested before ec, since a missing path may set ec as well and deserves the plainer message.
    if (st.type() == std::filesystem::file_type::not_found)
        return dir.string() + ": no such asset folder";
    if (ec) return dir.string() + ": cannot read the asset folder (" + ec.message() + ")";
    if (st.type() != std::filesystem::file_type::directory) return dir.string() + ": not a folder";
    // Status can succeed on a folder whose contents may not be listed, so it is opened once to
    // find out.
    if (DIR* listing = ::opendir(dir.c_str())) {
        ::closedir(listing);
    } else {
        return dir.string() + ": cannot read the asset folder (" + errnoText(errno) + ")";
    }
    std::string error;
    const std::optional<std::string> marker = readMarker(dir, error);
    if (!marker) return error;
    if (!marker->starts_with(kMarkerPrefix))
        return (dir / kAssetMarkerName).string() +
               ": not a Brainlane asset marker (its first line should read \"" +
               std::string(kMarkerPrefix) + version + "\")";
    // What follows the prefix must equal the version exactly: "brainlane assets 0.1" leaves "0.1",
    // and a trailing space would already be a mismatch.
    const std::string theirs = marker->substr(kMarkerPrefix.size());
    if (theirs != version)
        return dir.string() + ": assets of Brainlane " + theirs + ", but this is Brainlane " +
               version;
    return {};
}

AssetDirResult findAssetDir(const std::optional<std::string>& given, const AssetLookup& lookup) {
    if (given) {
        if (given->empty()) return {{}, "--assets needs a folder name"};
        std::string error = checkAssetDir(*given, lookup.version);
        // Braced values are evaluated left to right, so error is tested before it is moved from.
        return {error.empty() ? *given : std::string{}, std::move(error)};
    }
    std::vector<std::filesystem::path> tried;
    for (const std::optional<std::filesystem::path>& candidate :
         {lookup.besideExe, lookup.sourceTree}) {
        if (!candidate) continue;
        std::error_code ec;
        // Only a folder that is not there is passed over. One that exists but cannot be examined
        // goes on to checkAssetDir, which names the reason.
        if (std::filesystem::status(*candidate, ec).type() ==
            std::filesystem::file_type::not_found) {
            tried.push_back(*candidate);
            continue;
        }
        std::string error = checkAssetDir(*candidate, lookup.version);
        return {error.empty() ? candidate->string() : std::string{}, std::move(error)};
    }
    // Nothing tried means that neither candidate was set.
    if (tried.empty())
        return {
            {},
            "no asset folder: this executable's own path is unknown (give one with --assets DIR)"};
    std::string places;
    for (const std::filesystem::path& p : tried)
        places += (places.empty() ? "" : ", ") + p.string();
    return {{}, "no asset folder found; tried " + places + " (give one with --assets DIR)"};
}

std::optional<std::filesystem::path> thisExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty() || !exe.is_absolute()) return std::nullopt;
    return exe;
}

AssetLookup thisBinaryAssetLookup(const std::string& assetsFromExe) {
    AssetLookup lookup;
    lookup.version = BRAINLANE_VERSION;
    const std::optional<std::filesystem::path> exe = thisExecutable();
    // The ".." is folded in the text alone, without touching the disk: /opt/bin with ../share/x
    // becomes /opt/share/x.
    if (exe) lookup.besideExe = (exe->parent_path() / assetsFromExe).lexically_normal();
#if defined(BRAINLANE_SOURCE_ASSET_DIR) && defined(BRAINLANE_BUILD_DIR)
    // A development build reads the checkout's assets, but only while it runs from its own
    // build folder: a copy or an install of the same binary never reaches into a source tree.
    std::error_code ec;
    // /proc/self/exe gives a path with links already resolved, so the build folder is resolved too
    // before isInside compares them.
    const std::filesystem::path build = std::filesystem::weakly_canonical(BRAINLANE_BUILD_DIR, ec);
    if (exe && !ec && isInside(*exe, build))
        lookup.sourceTree = std::filesystem::path(BRAINLANE_SOURCE_ASSET_DIR);
#endif
    return lookup;
}

}  // namespace bl
