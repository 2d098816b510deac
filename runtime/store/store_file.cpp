#include "runtime/store/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/store/sqlite_util.h"

namespace bl::store_file {
namespace {

constexpr std::size_t kHeaderSize = 100;
constexpr char kSqliteMagic[] = "SQLite format 3";  // 16 bytes with its NUL

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

Inspection refused(std::string fault) { return {Verdict::Refused, std::move(fault), false}; }

std::string errnoText() { return std::strerror(errno); }

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool syncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
}

// Builds the whole store under a name nobody else uses; only a finished file is linked in.
bool build(const std::string& tmp, std::string& error) {
    sqlite::Db db = sqlite::open(tmp, SQLITE_OPEN_READWRITE, error);
    if (!db) return false;
    std::optional<std::string> mode = sqlite::queryText(db.get(), "PRAGMA journal_mode=WAL", error);
    if (!mode) return false;
    if (*mode != "wal") {
        error = "the folder does not support WAL journaling (got " + *mode + ")";
        return false;
    }
    if (!sqlite::exec(db.get(), "PRAGMA synchronous=FULL", error)) return false;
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
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {Verdict::Missing, {}, false};
        return refused("cannot read settings store (" + errnoText() + ")");
    }
    if (S_ISDIR(st.st_mode)) return refused("not a settings store (it is a directory)");
    if (!S_ISREG(st.st_mode)) return refused("not a settings store (not a regular file)");

    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return refused("cannot read settings store (" + errnoText() + ")");
    unsigned char header[kHeaderSize];
    std::size_t got = 0;
    while (got < kHeaderSize) {
        ssize_t n = ::read(fd, header + got, kHeaderSize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string why = errnoText();
            ::close(fd);
            return refused("cannot read settings store (" + why + ")");
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);

    if (got == 0) return refused("not a settings store (empty file)");
    if (got < kHeaderSize || std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) {
        return refused("not a settings store (not a SQLite database)");
    }
    if (bigEndian32(header + 68) != kApplicationId) {
        return refused("not a settings store (a SQLite database of another program)");
    }
    auto version = static_cast<std::int32_t>(bigEndian32(header + 60));
    if (version != kSchemaVersion) {
        return refused("not a settings store (schema version " + std::to_string(version) +
                       "; this build reads version " + std::to_string(kSchemaVersion) + ")");
    }
    // Bytes 18 and 19 are the read and write format versions; 2 means WAL.
    return {Verdict::Ours, {}, header[18] == 2 && header[19] == 2};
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
        std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
        ";COMMIT;";
    if (sqlite::exec(db, sql.c_str(), error)) return true;
    std::string ignored;
    sqlite::exec(db, "ROLLBACK", ignored);
    return false;
}

bool create(const std::string& path, std::string& error) {
    std::string tmp = path + ".new-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = errnoText();
        return false;
    }
    ::close(fd);

    bool ok = build(tmp, error);
    if (ok && !syncPath(tmp, 0)) {
        error = errnoText();
        ok = false;
    }
    // link() refuses to replace, so a file that appeared meanwhile is kept and inspected.
    if (ok && ::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
        error = errnoText();
        ok = false;
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((tmp + suffix).c_str());
    if (ok) syncPath(folderOf(path), O_DIRECTORY);
    return ok;
}

}  // namespace bl::store_file
