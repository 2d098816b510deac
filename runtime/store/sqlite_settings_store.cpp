// Design note. Opening looks at the file once (store_file::inspect: its path and header) and
// then takes one of three roads: fresh (nothing there: a complete store is built under a
// temporary name and hard-linked into place, so the path is never an empty file a crash left),
// kept aside (not a sound store of ours: moved to a new name, never overwritten or deleted,
// then fresh), or open (one connection checks, loads and then serves the file). A newer
// version's store is not ours to change: this build takes the same roads for a name beside it.
// While the file is being checked the connection may not checkpoint on close, so checking a
// damaged file never writes to it.
//
// Writes change the in-memory map at once and wait in `pending_`; commit() writes them all in
// one transaction under synchronous=FULL, so keys set together are on disk together or not at
// all, and a failed commit keeps them for the next one. The map is ordered so entries() and
// each commit's changes come in a fixed order.
#include "runtime/store/sqlite_settings_store.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "runtime/store/one_line.h"
#include "runtime/store/store_file.h"

namespace bl {
namespace {

constexpr int kBusyTimeoutMs = 2000;
// A store that opened on a full disk tries again to open for writing at every this many
// commits with writes waiting (about two seconds of frames), and at each checkpoint: often
// enough that freed room is used within a level, seldom enough to cost nothing while full.
constexpr int kCommitsBetweenTries = 120;

constexpr char kUpsertSql[] =
    "INSERT INTO settings(key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr char kSelectSql[] = "SELECT key, kind, value FROM settings ORDER BY key";
constexpr char kReadOnlyFault[] = "the settings store is read-only";

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool hasContent(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// SQLite says only "disk I/O error" when there is no room for its -shm file.
bool diskIsFull(const std::string& path) {
    std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    struct statvfs fs {};
    return ::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail == 0;
}

enum class Checked { Ok, Damaged, Newer, Failed };

struct Row {
    std::string key;
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0.0f;
};

// The file's own faults, as opposed to not getting at it (busy, I/O, out of memory).
bool isDamage(sqlite3* db) {
    int rc = sqlite3_errcode(db) & 0xFF;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_ERROR ||
           rc == SQLITE_FORMAT || rc == SQLITE_MISMATCH || rc == SQLITE_SCHEMA;
}

// A read-only folder cannot hold the -shm file a WAL reader needs; a WAL store whose -wal is
// empty is complete in its .db, and reading it as immutable needs neither.
bool cannotMakeShm(sqlite3* db) {
    int rc = sqlite3_extended_errcode(db);
    return (rc & 0xFF) == SQLITE_CANTOPEN || (rc & 0xFF) == SQLITE_READONLY;
}

// Reads every row, refusing any a store of ours could not have written.
Checked loadRows(sqlite3* db, std::vector<Row>& rows, std::string& fault) {
    sqlite::Stmt select = sqlite::prepare(db, kSelectSql, fault);
    if (!select) return isDamage(db) ? Checked::Damaged : Checked::Failed;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        Row r;
        r.key.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        fault = "bad row for key '" + r.key + "'";
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT ||
            sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
            return Checked::Damaged;
        }
        sqlite3_int64 kind = sqlite3_column_int64(row, 1);
        int valueType = sqlite3_column_type(row, 2);
        if (kind == 0 && valueType == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < INT_MIN || v > INT_MAX) return Checked::Damaged;
            r.intValue = static_cast<int>(v);
        } else if (kind == 1 && valueType == SQLITE_FLOAT) {
            double v = sqlite3_column_double(row, 2);
            if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > FLT_MAX))
                return Checked::Damaged;
            r.isFloat = true;
            r.floatValue = static_cast<float>(v);
        } else {
            return Checked::Damaged;
        }
        rows.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) {
        fault = sqlite3_errmsg(db);
        return isDamage(db) ? Checked::Damaged : Checked::Failed;
    }
    fault.clear();
    return Checked::Ok;
}

struct Connection {
    sqlite::Db db;
    std::vector<Row> rows;
    bool readOnly = false;
    int formatVersion = 0;
    // Why a read-write connection failed, when the file was opened read-only instead.
    std::string writeFault;
    // SQLite's extended code for that failure.
    int writeCode = 0;
    // The -wal and -shm files this connection made beside a file no one here may write: a
    // read-only connection cannot remove them as it closes, so the store does afterwards.
    bool madeCompanions = false;
};

// Only our one table belongs in a store: a trigger, view or index another program left would
// run, or be read, on the game's writes.
Checked checkSchema(sqlite3* db, std::string& fault) {
    sqlite::Stmt others = sqlite::prepare(db,
                                          "SELECT type, name FROM sqlite_schema WHERE NOT (type = "
                                          "'table' AND name = 'settings') ORDER BY name",
                                          fault);
    if (!others) return isDamage(db) ? Checked::Damaged : Checked::Failed;
    int rc = sqlite3_step(others.get());
    if (rc == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(others.get(), 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(others.get(), 1));
        fault = std::string("foreign schema: ") + (type ? type : "entry") + " '" +
                (name ? name : "") + "'";
        return Checked::Damaged;
    }
    if (rc != SQLITE_DONE) {
        fault = sqlite3_errmsg(db);
        return isDamage(db) ? Checked::Damaged : Checked::Failed;
    }
    return Checked::Ok;
}

Checked checkOn(sqlite3* db, Connection& out, std::string& fault) {
    std::optional<std::string> verdict = sqlite::queryText(db, "PRAGMA quick_check", fault);
    if (!verdict) return isDamage(db) ? Checked::Damaged : Checked::Failed;
    if (*verdict != "ok") {
        fault = *verdict;
        return Checked::Damaged;
    }
    // The header inspect() read may be older than the newest copy of the first page, in the
    // -wal: ask SQLite for the marks that count.
    std::optional<std::string> app = sqlite::queryText(db, "PRAGMA application_id", fault);
    std::optional<std::string> version =
        app ? sqlite::queryText(db, "PRAGMA user_version", fault) : std::nullopt;
    if (!version) return Checked::Failed;
    if (*app != std::to_string(static_cast<std::int32_t>(store_file::kApplicationId))) {
        fault = "a SQLite database of another program";
        return Checked::Damaged;
    }
    out.formatVersion = std::stoi(*version);
    if (out.formatVersion > store_file::kFormatVersion) return Checked::Newer;
    if (out.formatVersion < 1) {
        fault = "format version " + *version;
        return Checked::Damaged;
    }
    Checked schema = checkSchema(db, fault);
    if (schema != Checked::Ok) return schema;
    return loadRows(db, out.rows, fault);
}

// One connection to a file whose header says it is ours: checked, loaded and, unless it is to
// be only read, made ready for writing.
Checked connectOnce(const std::string& path, StoreUse use, Connection& out, std::string& fault);

// A file that fails its check leaves as it came: the -wal and -shm files the connection made
// beside it are removed again (both are empty of data: nothing was written).
Checked connect(const std::string& path, StoreUse use, Connection& out, std::string& fault) {
    const bool hadWal = exists(path + "-wal"), hadShm = exists(path + "-shm");
    auto undo = [&] {
        out.db.reset();
        if (!hadWal) ::unlink((path + "-wal").c_str());
        if (!hadShm) ::unlink((path + "-shm").c_str());
    };
    Checked checked = connectOnce(path, use, out, fault);
    if (checked == Checked::Failed && use != StoreUse::Read) {
        // A sound file that cannot be opened for writing (a full disk has no room for the
        // -shm file, say) is still read, so the game starts; nothing is saved.
        const int code = out.db ? sqlite3_extended_errcode(out.db.get()) : 0;
        undo();
        std::string readFault;
        if (connectOnce(path, StoreUse::Read, out, readFault) == Checked::Ok) {
            out.writeFault = fault;
            out.writeCode = code;
            return Checked::Ok;
        }
    }
    if (checked != Checked::Ok) undo();
    if (checked == Checked::Ok && out.readOnly && !hadWal && !hadShm &&
        ::access(path.c_str(), W_OK) != 0) {
        out.madeCompanions = true;
    }
    return checked;
}

Checked connectOnce(const std::string& path, StoreUse use, Connection& out, std::string& fault) {
    const bool wantRead = use == StoreUse::Read;
    // A WAL store with no -wal beside it has no writer and is complete in its .db: reading it
    // as immutable leaves no -wal or -shm behind.
    const bool closed = !exists(path + "-wal");
    for (bool immutable : {wantRead && closed, true}) {
        std::string uri = sqlite::fileUri(path) + (immutable ? "?immutable=1" : "");
        int flags = SQLITE_OPEN_URI |
                    (wantRead || immutable ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
        out.db = sqlite::open(uri, flags, fault);
        if (!out.db) return Checked::Failed;
        sqlite3* db = out.db.get();
        // Until the file has passed, closing must not fold a -wal into it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Whatever a file brings along runs none of its own code on our connection.
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        out.rows.clear();
        Checked checked = checkOn(db, out, fault);
        if (checked == Checked::Failed && !immutable && cannotMakeShm(db) &&
            !hasContent(path + "-wal")) {
            continue;
        }
        if (checked != Checked::Ok) return checked;
        out.readOnly = wantRead || immutable || sqlite3_db_readonly(db, "main") == 1;
        if (out.readOnly) return Checked::Ok;
        std::optional<std::string> mode = sqlite::queryText(db, "PRAGMA journal_mode=WAL", fault);
        if (!mode || *mode != "wal") {
            fault = "WAL journaling unavailable: " + (mode ? *mode : fault);
            return Checked::Failed;
        }
        // The -wal file is folded back every 16 pages and cut back to 64 KiB after: a nearly
        // full disk must not be filled by the log itself, or every later save would fail.
        if (!sqlite::exec(db,
                          "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=16; PRAGMA "
                          "journal_size_limit=65536",
                          fault)) {
            return Checked::Failed;
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return Checked::Ok;
    }
    return Checked::Failed;
}

std::string versionNotice(const std::string& path, int version, const std::string& beside) {
    return path + ": written by a newer version of the game (format " + std::to_string(version) +
           "; this one reads up to " + std::to_string(store_file::kFormatVersion) +
           "); left as it is, and this run uses " + beside;
}

}  // namespace

std::string unsavedLine(const SqliteSettingsStore& store) {
    if (store.detached())
        return oneLine(store.path() +
                       ": this run's progress was not saved (the store was not ours to write)");
    if (store.notSaving() == SqliteSettingsStore::NotSaving::DiskFull)
        return oneLine(store.path() + ": this run's progress was not saved (the disk is full)");
    if (store.readOnly())
        return oneLine(store.path() +
                       ": this run's progress was not saved (the store is read-only)");
    return oneLine("this run's last progress is not saved (" + store.lastError() + ")");
}

SqliteSettingsStore::SqliteSettingsStore(sqlite::Db db, Values values, std::string path,
                                         bool readOnly)
    : db_(std::move(db)), values_(std::move(values)), path_(std::move(path)), readOnly_(readOnly) {}

SqliteSettingsStore::~SqliteSettingsStore() {
    checkpoint();
    // The connection closes before the lock goes, so the next writer finds the file at rest.
    upsert_.reset();
    db_.reset();
    if (removeCompanions_) {
        // Only an empty log: nothing can have been written through a file no one may write.
        struct stat st {};
        const std::string wal = path_ + "-wal";
        if (::lstat(wal.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
            ::unlink(wal.c_str());
        if (!exists(wal)) ::unlink((path_ + "-shm").c_str());
    }
    store_file::WriterLock::drop(lockName_, lockFd_);
}

// The game plays on without its saved progress rather than not at all; the file stays as it is.
StoreOpenResult SqliteSettingsStore::detachedCopy(const std::string& path, const std::string& why) {
    auto empty = openInMemory();
    if (!empty)
        return {nullptr, oneLine(path + ": cannot open settings store (out of memory)"), {}};
    empty->path_ = path;
    empty->detached_ = true;
    return {std::move(empty),
            {},
            oneLine(path + ": " + why + "; left as it is, and this run plays without saving")};
}

StoreOpenResult SqliteSettingsStore::open(const std::string& path, StoreUse use) {
    if (path.empty()) return {nullptr, "settings store: the path is empty", {}};
    store_file::WriterLock lock;
    if (use != StoreUse::Read) {
        lock = store_file::WriterLock::take(path);
        if (lock.state() == store_file::WriterLock::State::Busy) {
            const std::string why = "another copy of the game is using it";
            if (use == StoreUse::Write)
                return {nullptr, oneLine(path + ": " + why + "; try again once it has closed"), {}};
            // Read what the other copy has saved so far, and play on it without writing.
            StoreOpenResult shared = open(path, StoreUse::Read);
            if (!shared.store) return shared;
            shared.store->detached_ = true;
            shared.store->heldElsewhere_ = true;
            shared.store->readOnly_ = false;
            shared.notice = oneLine(path + ": " + why + "; this run plays without saving" +
                                    (shared.notice.empty() ? "" : "; " + shared.notice));
            return shared;
        }
    }
    StoreOpenResult opened =
        openUnlocked(path, use, lock.state() == store_file::WriterLock::State::Held);
    if (opened.store && !opened.store->detached_) {
        opened.store->lockName_ = lock.name();
        opened.store->lockFd_ = lock.release();
    }
    return opened;
}

StoreOpenResult SqliteSettingsStore::openUnlocked(const std::string& path, StoreUse use,
                                                  bool lockHeld) {
    std::string target = path;
    std::string notice;
    auto note = [&notice](const std::string& line) {
        notice += (notice.empty() ? "" : "; ") + line;
    };
    auto refuse = [&](const std::string& fault) {
        return StoreOpenResult{nullptr, oneLine(target + ": " + fault), {}};
    };

    // The path asked for, then the one beside it if that holds a newer version's store.
    for (int round = 0; round < 2; ++round) {
        if (use != StoreUse::Read) store_file::removeLeftovers(target);
        store_file::Inspection seen = store_file::inspect(target);
        std::string fault = seen.fault;
        if (seen.verdict == store_file::Verdict::Outside) return refuse(fault);
        if (seen.verdict == store_file::Verdict::Unreadable) {
            if (use != StoreUse::Game) return refuse(fault);
            return detachedCopy(target, fault);
        }
        Connection c;
        Checked checked = Checked::Damaged;
        if (seen.verdict == store_file::Verdict::Ours) {
            checked = connect(target, use, c, fault);
            if (checked == Checked::Failed) {
                // Not getting at a file says nothing about what is in it: it stays where it is.
                if (use == StoreUse::Game)
                    return detachedCopy(target, "cannot open settings store (" + fault + ")");
                return refuse("cannot open settings store (" + fault + ")");
            }
            if (checked == Checked::Damaged)
                fault = "not a settings store (damaged: " + fault + ")";
            seen.formatVersion = c.formatVersion;
        }
        if (seen.verdict == store_file::Verdict::Newer || checked == Checked::Newer) {
            if (round == 1) return refuse("written by a newer version of the game as well");
            const std::string beside = store_file::besidePath(path);
            note(versionNotice(path, seen.formatVersion, beside));
            target = beside;
            continue;
        }

        if (checked != Checked::Ok && seen.verdict != store_file::Verdict::Missing) {
            // Road two: keep the file aside, then road one.
            if (use != StoreUse::Game) return refuse(fault);
            c = Connection{};  // closed without a checkpoint, so the file leaves as it was
            std::string error;
            std::string aside = store_file::keepAside(target, error);
            if (aside.empty()) return refuse(fault + "; " + error);
            note(target + ": " + fault + "; kept as " + aside + ", and a fresh store started");
        }
        if (checked != Checked::Ok) {
            // Road one: a fresh store.
            if (use == StoreUse::Read) {
                auto empty = openInMemory();
                if (!empty) return refuse("cannot open settings store (out of memory)");
                empty->path_ = target;
                empty->readOnly_ = true;
                return {std::move(empty), {}, notice};
            }
            std::string error = store_file::keepAsideOrphans(target);
            if (!error.empty() || !store_file::create(target, error)) {
                return refuse("cannot create settings store (" + error + ")");
            }
            checked = connect(target, use, c, fault);
            if (checked != Checked::Ok)
                return refuse("cannot open the new settings store (" + fault + ")");
        }

        // Road three: open.
        Values values;
        for (Row& r : c.rows)
            values.emplace(std::move(r.key), Value{r.isFloat, r.intValue, r.floatValue});
        std::optional<NotSaving> writeRefused;
        bool waitForRoom = false;
        if (!c.writeFault.empty()) {
            // SQLite says "disk I/O error" when it cannot grow the -shm file for want of room.
            const bool full = diskIsFull(target) || (c.writeCode & 0xFF) == SQLITE_FULL ||
                              c.writeCode == SQLITE_IOERR_SHMSIZE;
            writeRefused = full ? NotSaving::DiskFull : NotSaving::CannotWrite;
            // Room may come back while the game runs; only the lock's holder may then write.
            waitForRoom = full && use == StoreUse::Game && lockHeld;
            const std::string why = full ? "the disk is full" : c.writeFault;
            note(target + ": cannot open it for writing (" + why + "); " +
                 (waitForRoom ? "progress is not being saved until there is room"
                              : "nothing will be saved"));
        } else if (c.readOnly && use != StoreUse::Read) {
            note(target + ": the file is read-only; nothing will be saved");
        }
        std::unique_ptr<SqliteSettingsStore> store(
            new SqliteSettingsStore(std::move(c.db), std::move(values), target, c.readOnly));
        store->writeRefused_ = writeRefused;
        store->waitingForRoom_ = waitForRoom;
        // The game plays on what it writes, as on a store it could not read; none of it is saved.
        store->playsInMemory_ = c.readOnly && use == StoreUse::Game;
        store->removeCompanions_ = c.madeCompanions;
        if (!c.readOnly) {
            store->upsert_ = sqlite::prepare(store->db_.get(), kUpsertSql, fault);
            if (!store->upsert_) return refuse("cannot open settings store (" + fault + ")");
        }
        return {std::move(store), {}, oneLine(notice)};
    }
    return refuse("cannot open settings store");
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::openInMemory() {
    std::string error;
    sqlite::Db db = sqlite::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db || !store_file::applySchema(db.get(), error)) return nullptr;
    sqlite::Stmt upsert = sqlite::prepare(db.get(), kUpsertSql, error);
    if (!upsert) return nullptr;
    std::unique_ptr<SqliteSettingsStore> store(
        new SqliteSettingsStore(std::move(db), {}, {}, false));
    store->upsert_ = std::move(upsert);
    return store;
}

const SqliteSettingsStore::Value* SqliteSettingsStore::find(std::string_view key) const {
    const std::size_t slot =
        (key.size() * 31u + (key.empty() ? 0u : static_cast<unsigned char>(key.back()))) %
        recent_.size();
    Recent& r = recent_[slot];
    if (r.found && r.found->first == key) return &r.found->second;
    if (r.absentKnown && r.absent == key) return nullptr;
    auto it = values_.find(key);
    if (it == values_.end()) {
        r.absent.assign(key);
        r.absentKnown = true;
        return nullptr;
    }
    r.found = &*it;
    r.absentKnown = false;
    return &it->second;
}

int SqliteSettingsStore::getInt(std::string_view key) const {
    const Value* v = find(key);
    return v && !v->isFloat ? v->intValue : 0;
}

float SqliteSettingsStore::getFloat(std::string_view key) const {
    const Value* v = find(key);
    return v && v->isFloat ? v->floatValue : 0.0f;
}

bool SqliteSettingsStore::setInt(std::string_view key, int value) {
    return write(key, Value{false, value, 0.0f});
}

bool SqliteSettingsStore::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        lastError_ = "NaN cannot be stored";
        return false;
    }
    return write(key, Value{true, 0, value});
}

std::vector<SettingsStore::Entry> SqliteSettingsStore::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, v] : values_) out.push_back({key, v.isFloat, v.intValue, v.floatValue});
    return out;
}

bool SqliteSettingsStore::write(std::string_view key, const Value& value) {
    if (readOnly_ && !waitingForRoom_) {
        lastError_ = kReadOnlyFault;
        refusedWrites_ = true;
        if (!playsInMemory_) return false;
    }
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        lastError_ = "the key is too long";
        return false;
    }
    if (detached_) detachedWrites_ = true;
    const bool toDisk = !detached_ && (!readOnly_ || waitingForRoom_);
    for (Values* map : {&values_, &pending_}) {
        if (!toDisk && map == &pending_) continue;
        auto it = map->find(key);
        if (it != map->end()) {
            it->second = value;
        } else {
            map->emplace(std::string(key), value);
            if (map == &values_)
                for (Recent& r : recent_) r.absentKnown = false;
        }
    }
    return true;
}

bool SqliteSettingsStore::writePending(std::string& error) {
    sqlite3_stmt* stmt = upsert_.get();
    for (const auto& [key, value] : pending_) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        bool bound = sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()),
                                       SQLITE_STATIC) == SQLITE_OK &&
                     sqlite3_bind_int(stmt, 2, value.isFloat ? 1 : 0) == SQLITE_OK &&
                     (value.isFloat ? sqlite3_bind_double(stmt, 3, value.floatValue)
                                    : sqlite3_bind_int(stmt, 3, value.intValue)) == SQLITE_OK;
        int rc = bound ? sqlite3_step(stmt) : SQLITE_MISUSE;
        if (rc != SQLITE_DONE) {
            error = sqlite::message(db_.get());
            sqlite3_reset(stmt);
            return false;
        }
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return true;
}

bool SqliteSettingsStore::commitOnce(std::string& error) {
    sqlite3* db = db_.get();
    auto fail = [&] {
        if (!sqlite3_get_autocommit(db)) {
            std::string ignored;
            sqlite::exec(db, "ROLLBACK", ignored);
        }
        return false;
    };
    if (!sqlite3_get_autocommit(db)) {
        error = "a transaction is unexpectedly open";
        return fail();
    }
    if (!sqlite::exec(db, "BEGIN IMMEDIATE", error) || !writePending(error)) return fail();
    std::vector<Entry> changes;
    if (observer_) {
        changes.reserve(pending_.size());
        for (const auto& [key, v] : pending_)
            changes.push_back({key, v.isFloat, v.intValue, v.floatValue});
        observer_(changes, false);
    }
    if (!sqlite::exec(db, "COMMIT", error)) return fail();
    pending_.clear();
    if (observer_) observer_(changes, true);
    return true;
}

bool SqliteSettingsStore::openForWriting() {
    Connection c;
    std::string fault;
    if (connect(path_, StoreUse::Game, c, fault) != Checked::Ok || !c.writeFault.empty() ||
        c.readOnly) {
        return false;
    }
    sqlite::Stmt upsert = sqlite::prepare(c.db.get(), kUpsertSql, fault);
    if (!upsert) return false;
    // The lock has been ours since the store opened, so the file holds what was loaded then,
    // and the writes kept since go on top of it.
    db_ = std::move(c.db);
    upsert_ = std::move(upsert);
    readOnly_ = false;
    playsInMemory_ = false;
    removeCompanions_ = false;
    writeRefused_.reset();
    waitingForRoom_ = false;
    return true;
}

bool SqliteSettingsStore::retryWriting() {
    if (!waitingForRoom_ || pending_.empty()) return !waitingForRoom_;
    commitsWaited_ = 0;
    return openForWriting();
}

bool SqliteSettingsStore::commit() {
    if (pending_.empty()) return true;
    if (waitingForRoom_ && (++commitsWaited_ < kCommitsBetweenTries || !retryWriting())) {
        lastError_ = path_ + ": the disk is full";
        return false;
    }
    std::string error;
    if (commitOnce(error)) return true;
    // The log itself may be what filled the disk: folding it back frees its room, and the
    // writes go with a second try or, failing that, with a later commit.
    std::string ignored;
    if (foldLog(ignored) && commitOnce(error)) return true;
    lastError_ = (path_.empty() ? std::string() : path_ + ": ") + error;
    return false;
}

bool SqliteSettingsStore::foldLog(std::string& error) {
    sqlite::Stmt stmt = sqlite::prepare(db_.get(), "PRAGMA wal_checkpoint(TRUNCATE)", error);
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) {
        if (stmt) error = sqlite3_errmsg(db_.get());
        return false;
    }
    if (sqlite3_column_int(stmt.get(), 0) != 0) {
        error = "another connection kept the checkpoint from finishing";
        return false;
    }
    return true;
}

int SqliteSettingsStore::synchronousLevel() const {
    if (!db_) return -1;
    std::string error;
    const std::optional<std::string> level =
        sqlite::queryText(db_.get(), "PRAGMA synchronous", error);
    if (!level || level->empty() || level->find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(*level);
}

bool SqliteSettingsStore::checkpoint() {
    retryWriting();
    const bool committed = commit();
    if (readOnly_ || detached_) return committed;
    std::string error;
    if (!foldLog(error)) {
        if (committed) lastError_ = error;
        return false;
    }
    return committed;
}

}  // namespace bl
