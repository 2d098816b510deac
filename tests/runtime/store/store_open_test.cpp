// Opening the settings store: a missing file becomes a complete new store; anything else that
// is not a sound store of ours is refused in one line naming the path, and left untouched.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "runtime/store/sqlite_settings_store.h"
#include "runtime/store/store_file.h"
#include "tests/runtime/store/temp_dir.h"

namespace bl {
namespace {

using test::listing;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

void makeSqlite(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
}

// A real store big enough to span many pages, closed so the .db holds everything.
void makeFullStore(const std::string& path) {
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    for (int i = 0; i < 600; ++i) {
        ASSERT_TRUE(opened.store->setInt("key_number_" + std::to_string(i), i));
    }
}

std::uint32_t headerWord(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return v;
}

TEST(SqliteSettingsStoreOpen, MissingFileBecomesAMarkedStoreWithNothingLeftBeside) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        StoreOpenResult opened = SqliteSettingsStore::open(path);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_TRUE(opened.error.empty());
        EXPECT_TRUE(opened.store->entries().empty());
    }
    const std::string bytes = readBytes(path);
    ASSERT_GE(bytes.size(), 100u);
    EXPECT_EQ(headerWord(bytes, 68), store_file::kApplicationId);
    EXPECT_EQ(headerWord(bytes, 60), static_cast<std::uint32_t>(store_file::kSchemaVersion));
    EXPECT_EQ(bytes[18], 2) << "WAL mode is recorded in the file";
    EXPECT_EQ(listing(dir.path()), std::set<std::string>{"settings.db"})
        << "no temporary or -wal files remain after close";
}

struct BadStoreCase {
    const char* name;
    // Puts the bad thing at `path` inside `dir`.
    std::function<void(const TempDir& dir, const std::string& path)> make;
    const char* expectedFault;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadStoreCase& c, std::ostream* os) { *os << c.name; }

std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

const BadStoreCase kBadStores[] = {
    {"GarbageBytes", [](const TempDir&, const std::string& p) { writeBytes(p, garbage(5000)); },
     "not a settings store (not a SQLite database)"},
    {"EmptyFile", [](const TempDir&, const std::string& p) { writeBytes(p, ""); },
     "not a settings store (empty file)"},
    {"SqliteMagicOnly",
     [](const TempDir&, const std::string& p) { writeBytes(p, std::string("SQLite format 3\0", 16)); },
     "not a settings store (not a SQLite database)"},
    {"TruncatedStore",
     [](const TempDir&, const std::string& p) {
         makeFullStore(p);
         std::filesystem::resize_file(p, 8192);
     },
     "not a settings store (damaged"},
    {"OverwrittenPages",
     [](const TempDir&, const std::string& p) {
         makeFullStore(p);
         std::string bytes = readBytes(p);
         bytes.replace(4096, 8192, garbage(8192));
         writeBytes(p, bytes);
     },
     "not a settings store (damaged"},
    {"ForeignSqliteDb",
     [](const TempDir&, const std::string& p) {
         makeSqlite(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);");
     },
     "not a settings store (a SQLite database of another program)"},
    {"ForeignTableNamedSettings",
     [](const TempDir&, const std::string& p) {
         makeSqlite(p, "CREATE TABLE settings(key TEXT, kind INTEGER, value);");
     },
     "not a settings store (a SQLite database of another program)"},
    {"OurMarkWithoutTable",
     [](const TempDir&, const std::string& p) {
         makeSqlite(p, "PRAGMA application_id = " + std::to_string(store_file::kApplicationId) +
                           "; PRAGMA user_version = 1; CREATE TABLE other(x);");
     },
     "not a settings store (damaged: no such table: settings)"},
    {"BadRowKind",
     [](const TempDir&, const std::string& p) {
         makeFullStore(p);
         makeSqlite(p, "UPDATE settings SET value = 'text' WHERE key = 'key_number_7';");
     },
     "not a settings store (damaged: bad row for key 'key_number_7')"},
    {"NewerSchemaVersion",
     [](const TempDir&, const std::string& p) {
         makeFullStore(p);
         makeSqlite(p, "PRAGMA user_version = 2;");
     },
     "not a settings store (schema version 2; this build reads version 1)"},
    {"Directory", [](const TempDir&, const std::string& p) { std::filesystem::create_directory(p); },
     "not a settings store (it is a directory)"},
    {"Unreadable",
     [](const TempDir&, const std::string& p) {
         makeFullStore(p);
         ::chmod(p.c_str(), 0);
     },
     "cannot read settings store (Permission denied)"},
};

class BadStoreFile : public ::testing::TestWithParam<BadStoreCase> {};

TEST_P(BadStoreFile, IsRefusedInOneLineAndLeftUntouched) {
    const BadStoreCase& c = GetParam();
    if (std::string(c.name) == "Unreadable" && ::geteuid() == 0) {
        GTEST_SKIP() << "root reads files whatever their mode";
    }
    TempDir dir;
    const std::string path = dir.file("settings.db");
    c.make(dir, path);
    const bool isFile = std::filesystem::is_regular_file(path);
    if (isFile) ::chmod(path.c_str(), 0644);
    const std::string before = isFile ? readBytes(path) : "";
    if (std::string(c.name) == "Unreadable") ::chmod(path.c_str(), 0);
    const auto namesBefore = listing(dir.path());

    StoreOpenResult opened = SqliteSettingsStore::open(path);

    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.error.rfind(path + ": ", 0), 0u) << opened.error;
    EXPECT_NE(opened.error.find(c.expectedFault), std::string::npos) << opened.error;
    EXPECT_EQ(opened.error.find('\n'), std::string::npos) << opened.error;
    if (isFile) {
        ::chmod(path.c_str(), 0644);
        EXPECT_EQ(readBytes(path), before) << "the refused file was changed";
    }
    EXPECT_EQ(listing(dir.path()), namesBefore) << "files appeared or vanished beside it";
}

INSTANTIATE_TEST_SUITE_P(Table, BadStoreFile, ::testing::ValuesIn(kBadStores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteSettingsStoreOpen, UncreatablePathIsReportedAndNothingIsMade) {
    TempDir dir;
    const std::string path = dir.file("missing-folder/settings.db");
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.error,
              path + ": cannot create settings store (No such file or directory)");
    EXPECT_TRUE(listing(dir.path()).empty());
}

TEST(SqliteSettingsStoreOpen, ReadOnlyStoreIsRefusedRatherThanFailingEveryWrite) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write files whatever their mode";
    TempDir dir;
    const std::string path = dir.file("settings.db");
    makeFullStore(path);
    ::chmod(path.c_str(), 0444);
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.error, path + ": cannot write settings store (the file is read-only)");
}

}  // namespace
}  // namespace bl
