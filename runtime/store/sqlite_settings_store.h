// The settings store on disk: one SQLite file in WAL mode, written with synchronous=FULL so a
// write is durable when it returns, and read from an in-memory copy loaded at open.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"
#include "runtime/store/sqlite_util.h"

namespace bl {

class SqliteSettingsStore;

struct StoreOpenResult {
    // Null when the file was refused.
    std::unique_ptr<SqliteSettingsStore> store;
    // One line, "<path>: <fault>", when the file was refused.
    std::string error;
};

class SqliteSettingsStore final : public SettingsStore {
public:
    // Opens the store at `path`, creating it when nothing is there. A file that is not a
    // store of ours, or is damaged, is refused and left exactly as it was.
    static StoreOpenResult open(const std::string& path);
    // A store with no file behind it; null only if SQLite cannot allocate one.
    static std::unique_ptr<SqliteSettingsStore> openInMemory();

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int getInt(std::string_view key) const override;
    float getFloat(std::string_view key) const override;
    bool setInt(std::string_view key, int value) override;
    // NaN is refused: SQLite would store it as NULL, so it could not be read back.
    bool setFloat(std::string_view key, float value) override;
    std::vector<Entry> entries() const override;

    // Folds the -wal file back into the .db (call when the game pauses); also done on close.
    bool checkpoint();
    // Why the last failed write or checkpoint failed.
    const std::string& lastError() const { return lastError_; }

private:
    struct Value {
        bool isFloat = false;
        int intValue = 0;
        float floatValue = 0.0f;
    };

    SqliteSettingsStore(sqlite::Db db, sqlite::Stmt upsert, std::map<std::string, Value, std::less<>> values);
    static StoreOpenResult attach(sqlite::Db db, const std::string& label);
    bool write(std::string_view key, const Value& value);

    // Declared first so it is destroyed last, after the statement that uses it.
    sqlite::Db db_;
    sqlite::Stmt upsert_;
    std::map<std::string, Value, std::less<>> values_;
    std::string lastError_;
};

}  // namespace bl
