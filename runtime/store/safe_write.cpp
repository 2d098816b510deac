/*
 * Runs in a fixed order: check the target, fill a temporary file, flush and close it, check the
 * target again, rename. The temporary file sits in the target's own folder because rename() cannot
 * cross file systems. Failures after it is made go through an unlink, so the target changes only
 * at the last step.
 */
#include "runtime/store/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace bl {
namespace {

// "a.txt" gives ".", "/a.txt" gives "/" and "x/a.txt" gives "x".
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// write() may take fewer bytes than asked: if 4 of 10 go, the next call offers the 6 from offset
// 4.
bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, and the caller builds its message from errno.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string checkWriteTarget(const std::string& path) {
    if (path.empty()) return "the file name is empty";
    const std::string base = baseName(path);
    if (base.empty() || base == "." || base == "..") return path + ": not a file name";
    struct stat st {};
    // lstat() looks at the link itself, so even a link to a regular file is refused.
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return path + ": exists and is not a regular file; refused";
    } else if (errno != ENOENT) {
        return path + ": " + std::strerror(errno);
    }
    struct stat folder {};
    if (::stat(folderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        return path + ": the folder for it does not exist";
    }
    return {};
}

bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& error) {
    error = checkWriteTarget(path);
    if (!error.empty()) return false;
    // Hidden, unique and made with O_EXCL: nothing planted under a guessable name is used.
    std::string temp = folderOf(path) + "/." + baseName(path) + ".part-XXXXXX";
    // mkostemp fills in the X's within temp, so the later unlink and rename use the real name.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot write (" + std::strerror(errno) + ")";
        return false;
    }
    auto fail = [&](const char* what) {
        // errno is read first, since close() and unlink() may change it.
        error = path + ": " + what + " (" + std::strerror(errno) + ")";
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // mkostemp makes the file 0600; a written file gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 the mode is 0644.
    if (::fchmod(fd, 0666 & ~mask) != 0) return fail("cannot write");
    // Without the flush before the rename, a crash could leave the new name on incomplete data.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) return fail("cannot write");
    int closed = ::close(fd);
    // Marked closed before the result is tested, so fail() does not close it twice.
    fd = -1;
    if (closed != 0) return fail("cannot write");
    // The target is checked again as late as possible; rename() itself never follows a link.
    error = checkWriteTarget(path);
    // error already holds the full line here, and fail() would overwrite it.
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot put the file in place");
    return true;
}

}  // namespace bl
