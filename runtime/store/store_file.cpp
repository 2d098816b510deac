#include "runtime/store/store_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "runtime/store/sqlite_util.h"

namespace bl::store_file {
namespace {

constexpr std::size_t kHeaderSize = 100;
constexpr char kSqliteMagic[] = "SQLite format 3";  // 16 bytes with its NUL
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
constexpr char kTempInfix[] = ".new-";
constexpr std::size_t kTempUniqueChars = 6;  // mkstemp's XXXXXX

// SQLite keeps its header integers big-endian. Each byte is widened to unsigned before the shift,
// so a high first byte cannot overflow an int; 42 4C 53 54 gives 0x424C5354.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

Inspection foreign(std::string fault) {
    return {Verdict::Foreign, std::move(fault), 0};
}

std::string errnoText() {
    return std::strerror(errno);
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // "store.db" gives ".", "/store.db" gives "/" and "a/store.db" gives "a", so the result can
    // always be opened as a folder.
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link that points at nothing still counts as a
    // name in use.
    return ::lstat(path.c_str(), &st) == 0;
}

bool syncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    // close() comes first in the expression so that it runs even when fsync() failed.
    return (::close(fd) == 0) && ok;
}

// rename() that fails rather than replace what is at `to`.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has neither the flag nor hard links. The page has one thread and
    // one writer per origin, so nothing can appear at `to` between the look and the move.
    struct stat seen {};
    if (::lstat(to.c_str(), &seen) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: link() also refuses to replace (files only).
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
#endif
}

// A second name for a finished file, refused when the name is taken.
bool linkNoReplace(const std::string& from, const std::string& to) {
#ifdef __EMSCRIPTEN__
    return renameNoReplace(from, to);  // no hard links there; the temporary name goes anyway
#else
    return ::link(from.c_str(), to.c_str()) == 0;
#endif
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// A name beside `path` that nothing uses yet, for it and each of its companions.
std::string freeAsideName(const std::string& path, const char* why) {
    // The first choice has no number and later ones count from 2: "<stem>", "<stem>-2", up to
    // "<stem>-999". An empty result means all were taken. The name is not reserved, so the move
    // itself must still refuse to replace.
    const std::string stem = path + "." + why + "-" + utcStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
        bool taken = exists(name);
        for (const char* suffix : kCompanions) taken = taken || exists(name + suffix);
        if (!taken) return name;
    }
    return {};
}

// Moves whichever of `path`'s companions exist to the same suffixes on `aside`.
bool moveCompanions(const std::string& path, const std::string& aside, std::string& error) {
    // Stops at the first failure; companions already moved stay under the new name.
    for (const char* suffix : kCompanions) {
        const std::string from = path + suffix;
        if (!exists(from)) continue;
        if (!renameNoReplace(from, aside + suffix)) {
            error = "cannot move " + from + " aside (" + errnoText() + ")";
            return false;
        }
    }
    return true;
}

// Builds the whole store under a name nobody else uses; only a finished file is linked in.
// Nothing reads the temporary file until it is finished, synced whole and linked in, and a
// crash before that leaves only a leftover that is cleared: so it is built with no syncs of its
// own, and create() makes the one a new store needs (see there), where building it with the
// store's own durability made nine more.
bool build(const std::string& tmp, std::string& error) {
    sqlite::Db db = sqlite::open(tmp, SQLITE_OPEN_READWRITE, error);
    if (!db) return false;
    if (!sqlite::exec(db.get(), "PRAGMA synchronous=OFF", error)) return false;
    std::optional<std::string> mode = sqlite::queryText(db.get(), "PRAGMA journal_mode=WAL", error);
    if (!mode) return false;
    if (*mode != "wal") {
        error = "the folder does not support WAL journaling (got " + *mode + ")";
        return false;
    }
    if (!applySchema(db.get(), error)) return false;
    // Leaves the .db self-contained, so the -wal file of the temporary name is not needed.
    if (!sqlite::queryText(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)", error)) return false;
    if (sqlite3_close(db.get()) != SQLITE_OK) {
        error = sqlite3_errmsg(db.get());
        return false;
    }
    (void)db.release();
    return true;
}

}  // namespace

Inspection inspect(const std::string& path) {
    struct stat st {};
    auto unreadable = [](const std::string& why) {
        return Inspection{Verdict::Unreadable, "cannot read settings store (" + why + ")", 0};
    };
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {Verdict::Missing, {}, 0};
        return unreadable(errnoText());
    }
    if (S_ISLNK(st.st_mode)) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            if (errno == ENOENT || errno == ELOOP)
                return foreign("not a settings store (a link to nothing)");
            return unreadable(errnoText());
        }
        std::string target = real;
        std::free(real);
        char* folder = ::realpath(folderOf(path).c_str(), nullptr);
        const bool inside = folder && folderOf(target) == folder;
        std::free(folder);
        if (!inside)
            return {Verdict::Outside, "a link to " + target + ", outside the data folder; refused",
                    0};
    }
    for (const char* suffix : kCompanions) {
        struct stat cs {};
        if (::lstat((path + suffix).c_str(), &cs) == 0 && !S_ISREG(cs.st_mode)) {
            return foreign(std::string("not a settings store (its ") + suffix +
                           " file is not a regular file)");
        }
    }
    if (::stat(path.c_str(), &st) != 0) return unreadable(errnoText());
    if (S_ISDIR(st.st_mode)) return foreign("not a settings store (it is a directory)");
    if (!S_ISREG(st.st_mode)) return foreign("not a settings store (not a regular file)");

    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return unreadable(errnoText());
    unsigned char header[kHeaderSize];
    std::size_t got = 0;
    while (got < kHeaderSize) {
        ssize_t n = ::read(fd, header + got, kHeaderSize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string why = errnoText();
            ::close(fd);
            return unreadable(why);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);

    if (got == 0) return foreign("not a settings store (empty file)");
    if (got < kHeaderSize || std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) {
        return foreign("not a settings store (not a SQLite database)");
    }
    if (bigEndian32(header + 68) != kApplicationId) {
        return foreign("not a settings store (a SQLite database of another program)");
    }
    auto version = static_cast<std::int32_t>(bigEndian32(header + 60));
    if (version > kFormatVersion) return {Verdict::Newer, {}, version};
    if (version < 1) {
        return foreign("not a settings store (damaged: format version " + std::to_string(version) +
                       ")");
    }
    return {Verdict::Ours, {}, version};
}

WriterLock WriterLock::take(const std::string& path) {
    WriterLock lock;
    lock.name_ = path + ".lock";
    // The holder removes the file as it lets go; a lock taken on a file already removed is no
    // lock at all, so it is taken again on the file now at the name.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd =
            ::open(lock.name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
        if (fd < 0) return lock;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            lock.state_ = busy ? State::Busy : State::Unavailable;
            return lock;
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::lstat(lock.name_.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            lock.fd_ = fd;
            lock.state_ = State::Held;
            return lock;
        }
        ::close(fd);
    }
    return lock;
}

void WriterLock::drop(const std::string& name, int fd) {
    if (fd < 0) return;
    // Removed while still held, so no one takes a lock on a name that is about to go.
    ::unlink(name.c_str());
    ::close(fd);
}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept {
    if (this != &other) {
        drop(name_, fd_);
        fd_ = other.fd_;
        state_ = other.state_;
        name_ = std::move(other.name_);
        other.fd_ = -1;
    }
    return *this;
}

WriterLock::~WriterLock() {
    drop(name_, fd_);
}

std::string besidePath(const std::string& path) {
    const std::string tail = "-format" + std::to_string(kFormatVersion) + ".db";
    // "game.db" becomes "game-format1.db", while "game" becomes "game-format1.db" through the line
    // below. A bare ".db" keeps its whole name.
    if (path.size() > 3 && path.ends_with(".db")) return path.substr(0, path.size() - 3) + tail;
    return path + tail;
}

bool applySchema(sqlite3* db, std::string& error) {
    // Only constants go into this text.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE settings("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
        "  value NOT NULL"
        ") WITHOUT ROWID;"
        "PRAGMA application_id = " +
        std::to_string(kApplicationId) +
        ";PRAGMA user_version = " + std::to_string(kFormatVersion) + ";COMMIT;";
    if (sqlite::exec(db, sql.c_str(), error)) return true;
    std::string ignored;
    sqlite::exec(db, "ROLLBACK", ignored);
    return false;
}

bool create(const std::string& path, std::string& error) {
    std::string tmp = path + kTempInfix + "XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = errnoText();
        return false;
    }
    // Held until the temporary files are gone, so removeLeftovers in another process leaves
    // them alone; a kill releases it.
    ::flock(fd, LOCK_EX);

    bool ok = build(tmp, error);
    if (ok && !syncPath(tmp, 0)) {
        error = errnoText();
        ok = false;
    }
    // link() refuses to replace, so a file that appeared meanwhile is kept and checked.
    if (ok && !linkNoReplace(tmp, path) && errno != EEXIST) {
        error = errnoText();
        ok = false;
    }
    for (const char* suffix : kCompanions) ::unlink((tmp + suffix).c_str());
    ::unlink(tmp.c_str());
    ::close(fd);
    // The file was synced before its name was linked, so the name never points at a file
    // whose pages a power cut lost. The folder is not synced here: until the first commit a
    // lost name loses nothing (the next start makes a fresh store again), and the first commit
    // syncs the folder itself, since SQLite syncs the folder of a log file it has just made.
    return ok;
}

std::string keepAside(const std::string& path, std::string& error) {
    const std::string aside = freeAsideName(path, "damaged");
    if (aside.empty()) {
        error = "cannot find a free name to keep it aside";
        return {};
    }
    if (!renameNoReplace(path, aside)) {
        error = "cannot keep it aside as " + aside + " (" + errnoText() + ")";
        return {};
    }
    // Companions take the same new stem so that SQLite still finds the -wal file that belongs to
    // the moved database.
    if (!moveCompanions(path, aside, error)) return {};
    syncPath(folderOf(path), O_DIRECTORY);
    return aside;
}

// Here an empty result means success, the opposite of keepAside. The caller must already know that
// no store is at `path`; this does not check, and would part a live database from its -wal file.
std::string keepAsideOrphans(const std::string& path) {
    bool any = false;
    for (const char* suffix : kCompanions) any = any || exists(path + suffix);
    if (!any) return {};
    const std::string aside = freeAsideName(path, "orphan");
    std::string error;
    if (aside.empty()) return "cannot find a free name to keep old companion files aside";
    if (!moveCompanions(path, aside, error)) return error;
    syncPath(folderOf(path), O_DIRECTORY);
    return {};
}

int removeLeftovers(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = baseName(path) + kTempInfix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    // Each temporary store's name, with the names found for it (itself and its companions).
    std::map<std::string, std::vector<std::string>> found;
    // Names are gathered first and removed afterwards, so the folder does not change under
    // readdir().
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!name.starts_with(prefix) || name.size() < prefix.size() + kTempUniqueChars) continue;
        // For "game.db" the prefix "game.db.new-" has 12 characters, so the stem is the first 18:
        // "game.db.new-Ab12Cd-wal" splits into "game.db.new-Ab12Cd" and "-wal". Names with any
        // other ending are left alone.
        const std::string stem = name.substr(0, prefix.size() + kTempUniqueChars);
        const std::string rest = name.substr(stem.size());
        bool known = rest.empty();
        for (const char* suffix : kCompanions) known = known || rest == suffix;
        if (known) found[stem].push_back(name);
    }
    ::closedir(dir);

    int removed = 0;
    for (const auto& [stem, names] : found) {
        const std::string stemPath = folder + "/" + stem;
        // O_NOFOLLOW and O_NONBLOCK keep a link or FIFO of that name from redirecting or stalling
        // the cleanup. If the main file cannot be opened, there is no lock to test and the names
        // found are still removed.
        int fd = ::open(stemPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // its creator is still at work
            continue;
        }
        // The lock stays held while the names go. If the creator died after linking, this removes
        // only the extra name and the store at `path` remains.
        for (const std::string& name : names)
            if (::unlink((folder + "/" + name).c_str()) == 0) ++removed;
        if (fd >= 0) ::close(fd);
    }
    return removed;
}

}  // namespace bl::store_file
