// Design note. The file is validated before anything can write to it: our own header check
// (SQLite magic, application id, schema version) runs on raw bytes, then a read-only
// connection runs quick_check and probes the table; only then is the read-write connection
// opened. A new store is built under a temporary name and hard-linked into place, so the store
// path is either absent or a complete store, never an empty file left by a crash (an empty
// file is therefore refused as foreign). Writes are single autocommit upserts (one transaction
// each) under synchronous=FULL; the in-memory map changes only after SQLite reports the commit,
// so reads always show what is on disk. The map is ordered so entries() is deterministic.
#include "runtime/store/sqlite_settings_store.h"

#include <sys/stat.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "runtime/store/one_line.h"
#include "runtime/store/store_file.h"

namespace bl {
namespace {

constexpr int kBusyTimeoutMs = 2000;

constexpr char kUpsertSql[] =
    "INSERT INTO settings(key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr char kSelectSql[] = "SELECT key, kind, value FROM settings ORDER BY key";

bool hasContent(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// Integrity and shape, through a connection that cannot write. A WAL file with no -wal beside
// it is complete on its own, and opening it immutable keeps SQLite from leaving -wal and -shm
// files next to a file it is only checking.
bool checkReadOnly(const std::string& path, bool walMode, std::string& error) {
    bool immutable = walMode && !hasContent(path + "-wal");
    std::string uri = sqlite::fileUri(path) + (immutable ? "?immutable=1" : "");
    sqlite::Db db = sqlite::open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
    if (!db) return false;
    std::optional<std::string> verdict = sqlite::queryText(db.get(), "PRAGMA quick_check", error);
    if (!verdict) return false;
    if (*verdict != "ok") {
        error = *verdict;
        return false;
    }
    return sqlite::prepare(db.get(), kSelectSql, error) != nullptr;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(sqlite::Db db, sqlite::Stmt upsert,
                                         std::map<std::string, Value, std::less<>> values)
    : db_(std::move(db)), upsert_(std::move(upsert)), values_(std::move(values)) {}

SqliteSettingsStore::~SqliteSettingsStore() { checkpoint(); }

StoreOpenResult SqliteSettingsStore::open(const std::string& path) {
    auto refuse = [&path](const std::string& fault) {
        return StoreOpenResult{nullptr, oneLine(path + ": " + fault)};
    };
    if (path.empty()) return {nullptr, "settings store: the path is empty"};

    store_file::Inspection seen = store_file::inspect(path);
    if (seen.verdict == store_file::Verdict::Missing) {
        std::string error;
        if (!store_file::create(path, error)) {
            return refuse("cannot create settings store (" + error + ")");
        }
        seen = store_file::inspect(path);
        if (seen.verdict == store_file::Verdict::Missing) {
            return refuse("cannot create settings store (the new file vanished)");
        }
    }
    if (seen.verdict == store_file::Verdict::Refused) return refuse(seen.fault);

    std::string error;
    if (!checkReadOnly(path, seen.walMode, error)) {
        return refuse("not a settings store (damaged: " + error + ")");
    }
    sqlite::Db db = sqlite::open(path, SQLITE_OPEN_READWRITE, error);
    if (!db) return refuse("cannot open settings store (" + error + ")");
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return refuse("cannot write settings store (the file is read-only)");
    }
    std::optional<std::string> mode = sqlite::queryText(db.get(), "PRAGMA journal_mode=WAL", error);
    if (!mode || *mode != "wal") {
        return refuse("cannot open settings store (WAL journaling unavailable: " +
                      (mode ? *mode : error) + ")");
    }
    if (!sqlite::exec(db.get(), "PRAGMA synchronous=FULL", error)) {
        return refuse("cannot open settings store (" + error + ")");
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return attach(std::move(db), path);
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::openInMemory() {
    std::string error;
    sqlite::Db db = sqlite::open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db || !store_file::applySchema(db.get(), error)) return nullptr;
    return attach(std::move(db), ":memory:").store;
}

StoreOpenResult SqliteSettingsStore::attach(sqlite::Db db, const std::string& label) {
    auto refuse = [&label](const std::string& fault) {
        return StoreOpenResult{nullptr, oneLine(label + ": " + fault)};
    };
    std::string error;
    sqlite::Stmt upsert = sqlite::prepare(db.get(), kUpsertSql, error);
    sqlite::Stmt select = upsert ? sqlite::prepare(db.get(), kSelectSql, error) : nullptr;
    if (!select) return refuse("not a settings store (damaged: " + error + ")");

    std::map<std::string, Value, std::less<>> values;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        auto bad = [&] { return refuse("not a settings store (damaged: bad row for key '" + key + "')"); };
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
            return bad();
        }
        sqlite3_int64 kind = sqlite3_column_int64(row, 1);
        int valueType = sqlite3_column_type(row, 2);
        Value value;
        if (kind == 0 && valueType == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < INT_MIN || v > INT_MAX) return bad();
            value.intValue = static_cast<int>(v);
        } else if (kind == 1 && valueType == SQLITE_FLOAT) {
            double v = sqlite3_column_double(row, 2);
            if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > FLT_MAX)) return bad();
            value.isFloat = true;
            value.floatValue = static_cast<float>(v);
        } else {
            return bad();
        }
        values.emplace(std::move(key), value);
    }
    if (rc != SQLITE_DONE) {
        return refuse("not a settings store (damaged: " + std::string(sqlite3_errmsg(db.get())) + ")");
    }
    select.reset();
    return {std::unique_ptr<SqliteSettingsStore>(
                new SqliteSettingsStore(std::move(db), std::move(upsert), std::move(values))),
            {}};
}

int SqliteSettingsStore::getInt(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && !it->second.isFloat ? it->second.intValue : 0;
}

float SqliteSettingsStore::getFloat(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.isFloat ? it->second.floatValue : 0.0f;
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
    if (key.size() > static_cast<std::size_t>(INT_MAX)) {
        lastError_ = "the key is too long";
        return false;
    }
    // Outside a transaction the step below is its own transaction, committed when it returns.
    if (!sqlite3_get_autocommit(db_.get())) {
        lastError_ = "a transaction is unexpectedly open";
        return false;
    }
    sqlite3_stmt* stmt = upsert_.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    bool bound =
        sqlite3_bind_text(stmt, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_bind_int(stmt, 2, value.isFloat ? 1 : 0) == SQLITE_OK &&
        (value.isFloat ? sqlite3_bind_double(stmt, 3, value.floatValue)
                       : sqlite3_bind_int(stmt, 3, value.intValue)) == SQLITE_OK;
    int rc = bound ? sqlite3_step(stmt) : SQLITE_MISUSE;
    if (rc != SQLITE_DONE) {
        lastError_ = sqlite3_errmsg(db_.get());
        sqlite3_reset(stmt);
        return false;
    }
    sqlite3_reset(stmt);
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    return true;
}

bool SqliteSettingsStore::checkpoint() {
    std::string error;
    sqlite::Stmt stmt = sqlite::prepare(db_.get(), "PRAGMA wal_checkpoint(TRUNCATE)", error);
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) {
        lastError_ = stmt ? sqlite3_errmsg(db_.get()) : error;
        return false;
    }
    if (sqlite3_column_int(stmt.get(), 0) != 0) {
        lastError_ = "another connection kept the checkpoint from finishing";
        return false;
    }
    return true;
}

}  // namespace bl
