// The settings store on disk: one SQLite file in WAL mode, written with synchronous=FULL so a
// commit is durable when it returns, and read from an in-memory copy loaded at open. Writes
// gather in memory and go to disk together at each commit.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"
#include "runtime/store/sqlite_util.h"

namespace bl {

class SqliteSettingsStore;

// What the store is opened for. The game repairs what it can, so it always starts; the prefs
// tool never changes a file it was only asked to read, and never repairs behind a tester's back.
enum class StoreUse {
    // A missing store is created; a damaged, empty or foreign one is kept aside under a new
    // name and a fresh store started; a newer version's store is left alone and this build
    // runs on a store of its own beside it; a read-only store opens read-only, and the game
    // plays on with its writes in memory, never saved. On a full disk the writes are kept and
    // saved once the file can be opened for writing again. A store that
    // cannot be read (permissions, I/O) or that another copy of the game holds is left as it
    // is, and the game plays on a copy in memory that is never saved.
    Game,
    // Opens read-only and changes nothing on disk; a missing store reads as empty.
    Read,
    // As Game for a missing, newer or read-only store, but a damaged, unreadable or held one
    // is refused.
    Write,
};

struct StoreOpenResult {
    // Null when the store was refused.
    std::unique_ptr<SqliteSettingsStore> store;
    // One line, "<path>: <fault>", when the store was refused.
    std::string error;
    // One line when the store opened but not as asked: a file kept aside, a newer version's
    // store left alone, a read-only file. Empty otherwise.
    std::string notice;
};

// One line for a run that ends with writes not on disk, for the front end's exit.
std::string unsavedLine(const SqliteSettingsStore& store);

class SqliteSettingsStore final : public SettingsStore {
  public:
    static StoreOpenResult open(const std::string& path, StoreUse use = StoreUse::Game);
    // A store with no file behind it; null only if SQLite cannot allocate one.
    static std::unique_ptr<SqliteSettingsStore> openInMemory();

    // Commits what is pending and folds the -wal file back into the .db.
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int getInt(std::string_view key) const override;
    float getFloat(std::string_view key) const override;
    bool setInt(std::string_view key, int value) override;
    // NaN is refused: SQLite would store it as NULL, so it could not be read back.
    bool setFloat(std::string_view key, float value) override;
    std::vector<Entry> entries() const override;
    bool commit() override;
    std::string lastError() const override { return lastError_; }

    // Commits, then folds the -wal file back into the .db (call when the game pauses). The
    // log is folded even when the commit fails, so a full disk gets its room back. A store
    // waiting for room tries first to open for writing.
    bool checkpoint();
    // The store opened on a full disk and keeps its writes until it can open the file for
    // writing: it tries at every so many commits and at each checkpoint.
    bool waitingToSave() const override { return waitingForRoom_; }
    // A store waiting for room tries now; true when it may write (or never had to wait).
    bool retryWriting();
    bool readOnly() const { return readOnly_; }
    // The connection's PRAGMA synchronous (2 is FULL: every commit reaches the disk before it
    // returns); -1 in memory or when it cannot be read.
    int synchronousLevel() const;
    // Playing on a copy in memory: the file could not be read or another copy of the game
    // holds it. Writes change the copy; nothing goes to disk.
    bool detached() const { return detached_; }
    // Why nothing this run writes can reach the disk, from the moment the store opened.
    // A store that opened but could not be written (a full disk, a read-only folder) is
    // CannotWrite or DiskFull; one whose file is marked read-only is ReadOnly.
    enum class NotSaving { No, ReadOnly, CannotWrite, DiskFull, Unreadable, HeldByAnotherCopy };
    NotSaving notSaving() const {
        if (detached_) return heldElsewhere_ ? NotSaving::HeldByAnotherCopy : NotSaving::Unreadable;
        if (!readOnly_) return NotSaving::No;
        return writeRefused_.value_or(NotSaving::ReadOnly);
    }
    // Writes this run made that are not on disk: pending after a failed commit or while
    // waiting for room, refused by a read-only store, or any write to a detached store.
    bool unsaved() const {
        return !pending_.empty() || refusedWrites_ || (detached_ && detachedWrites_);
    }
    // The file behind the store: the path asked for, or the one beside it that a newer
    // version's store made this build use. Empty in memory.
    const std::string& path() const { return path_; }

    // Told about each commit that has something in it: first with `committed` false just
    // before the transaction is made final, then with true once it is durable. The changes are
    // sorted by key. For tools that report what was saved.
    using CommitObserver = std::function<void(const std::vector<Entry>& changes, bool committed)>;
    void setCommitObserver(CommitObserver observer) { observer_ = std::move(observer); }

  private:
    struct Value {
        bool isFloat = false;
        int intValue = 0;
        float floatValue = 0.0f;
    };
    using Values = std::map<std::string, Value, std::less<>>;

    SqliteSettingsStore(sqlite::Db db, Values values, std::string path, bool readOnly);
    static StoreOpenResult openUnlocked(const std::string& path, StoreUse use, bool lockHeld);
    static StoreOpenResult detachedCopy(const std::string& path, const std::string& why);
    bool write(std::string_view key, const Value& value);
    const Value* find(std::string_view key) const;
    bool writePending(std::string& error);
    bool commitOnce(std::string& error);
    bool foldLog(std::string& error);
    bool openForWriting();

    // Declared first so it is destroyed last, after the statement that uses it.
    sqlite::Db db_;
    sqlite::Stmt upsert_;
    Values values_;
    // The game reads the same few keys every frame, and a walk through hundreds of keys cost
    // more than the reading frame's own sums. Nothing is ever erased from values_, so an
    // entry once found stays where it is for the store's life.
    // A key found absent is kept too (keys the game asks after before any write are common),
    // until a write adds a key.
    struct Recent {
        const Values::value_type* found = nullptr;
        bool absentKnown = false;
        std::string absent;
    };
    mutable std::array<Recent, 16> recent_{};
    // Written since the last commit; values_ already shows them.
    Values pending_;
    std::string path_;
    bool readOnly_ = false;
    bool detached_ = false;
    bool heldElsewhere_ = false;
    // A read-only store the game opened: writes change the copy in memory only.
    bool playsInMemory_ = false;
    // Why a store opened read-only though its file may be written; nothing when it may not.
    std::optional<NotSaving> writeRefused_;
    // Opened read-only on a full disk while holding the lock: writes wait in `pending_`.
    bool waitingForRoom_ = false;
    int commitsWaited_ = 0;
    bool detachedWrites_ = false;
    bool refusedWrites_ = false;
    bool removeCompanions_ = false;
    // The single-writer lock beside the store, held while this store is open; -1 when none.
    int lockFd_ = -1;
    std::string lockName_;
    std::string lastError_;
    CommitObserver observer_;
};

}  // namespace bl
