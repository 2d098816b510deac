// The settings store's file as a file: how it is recognised from its first bytes, how a new
// one comes into being (built whole beside its final name, then linked into place), how a file
// that is not a sound store is moved out of the way, and how a killed creator's leftovers go.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace bl::store_file {

// Written into every store's SQLite header, so a foreign database is told apart without
// opening it. "BLST".
inline constexpr std::uint32_t kApplicationId = 0x424C5354;
// The layout of the settings table, kept in the header's user_version. A file of this format
// or an older one opens; a newer game's file is left alone (see besidePath).
inline constexpr int kFormatVersion = 1;

enum class Verdict {
    Missing,     // nothing at the path
    Ours,        // our header and a format this build reads; the contents are not checked yet
    Newer,       // our header, written by a newer version of the game
    Foreign,     // anything else: empty, not SQLite, another program's, a folder, a dangling link
    Unreadable,  // there, but not to be read now (permissions, I/O): not to be judged or moved
    Outside,     // a link to a file outside the store's folder: not ours to write through
};

struct Inspection {
    Verdict verdict = Verdict::Foreign;
    // Why the file is not ours, as the text after "<path>: ".
    std::string fault;
    // The header's format version (Ours and Newer).
    int formatVersion = 0;
};

// Looks at the path and the file's first 100 bytes; never creates or changes anything.
Inspection inspect(const std::string& path);

// The single-writer lock: an flock on "<path>.lock", which the system drops when its holder
// dies, so a killed game never leaves its store locked.
class WriterLock {
  public:
    enum class State { Held, Busy, Unavailable };
    static WriterLock take(const std::string& path);
    WriterLock() = default;
    WriterLock(WriterLock&& other) noexcept
        : fd_(other.fd_), state_(other.state_), name_(std::move(other.name_)) {
        other.fd_ = -1;
    }
    WriterLock& operator=(WriterLock&& other) noexcept;
    ~WriterLock();
    // Held: this process is the writer. Busy: another process is. Unavailable: no lock file
    // can be made here (a read-only folder, which no copy can write to anyway).
    State state() const { return state_; }
    // Hands the held lock to its new owner, who lets go of it with drop().
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    const std::string& name() const { return name_; }
    static void drop(const std::string& name, int fd);

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string name_;
};

// Where this build keeps its progress when `path` holds a newer version's store: a name of
// its own beside it, so neither version overwrites the other's file.
std::string besidePath(const std::string& path);

// Creates the settings table and the header marks on an open, empty database.
bool applySchema(sqlite3* db, std::string& error);

// Creates a complete, empty store at `path`. True also when another process created the file
// first (the caller checks whatever is there); never replaces an existing file.
bool create(const std::string& path, std::string& error);

// Moves the file at `path`, with its -wal and -shm companions, to a new name beside it that
// says why ("<path>.damaged-<UTC time>"), never replacing anything. The new name, or empty
// with `error` set.
std::string keepAside(const std::string& path, std::string& error);

// Companions (-wal, -shm, -journal) with no store file beside them: an old -wal would be read
// into a new store of the same name, so they are kept aside before one is created. Empty
// when there were none or they were moved; else the fault.
std::string keepAsideOrphans(const std::string& path);

// Removes the temporary files ("<path>.new-XXXXXX" and their companions) that a creator killed
// mid-way left behind; a creator still at work holds a lock on its file and is left alone.
// The number of files removed.
int removeLeftovers(const std::string& path);

}  // namespace bl::store_file
