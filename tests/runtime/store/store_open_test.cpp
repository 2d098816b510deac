// Opening the settings store: a missing file becomes a complete new store; a file that is not a
// sound store of ours is kept aside for the game (which then starts afresh) and refused to the
// prefs tool, in one line naming the path, and never changed or deleted; a newer version's
// store is left alone; a killed creator's temporary files are cleared.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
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

// Runs `sql` on a plain SQLite connection that bypasses the store, making the file if it is
// missing. Tests use it to build foreign databases and to alter a store that has already been
// closed.
void makeSqlite(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // Closed before the result is checked, because a failing ASSERT returns at once and would
    // leave the connection open.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
}

// A real store big enough to span many pages, closed so the .db holds everything.
void makeFullStore(const std::string& path) {
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    // Key i holds value i, so later tests can expect 42 under 'key_number_42'. There is no commit
    // here: the values reach the file when `opened` goes out of scope and the store closes.
    for (int i = 0; i < 600; ++i) {
        ASSERT_TRUE(opened.store->setInt("key_number_" + std::to_string(i), i));
    }
}

// Reads four bytes, highest first, as SQLite stores its header numbers: 00 00 00 02 gives 2. The
// cast to unsigned char matters where char is signed, since a byte of 0x80 or more would otherwise
// set all the higher bits. The caller must make sure that offset + 4 lies within `bytes`.
std::uint32_t headerWord(const std::string& bytes, std::size_t offset) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return v;
}

TEST(SqliteSettingsStoreOpen, MissingFileBecomesAMarkedStoreWithNothingLeftBeside) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        // The inner block closes the store before the file is read, so the bytes and the listing
        // below show what a finished run leaves.
        StoreOpenResult opened = SqliteSettingsStore::open(path);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_TRUE(opened.error.empty());
        EXPECT_TRUE(opened.store->entries().empty());
    }
    const std::string bytes = readBytes(path);
    // The SQLite header is 100 bytes long. This has to stop the test on a shorter file, because
    // the lines below index into the header without a check.
    ASSERT_GE(bytes.size(), 100u);
    EXPECT_EQ(headerWord(bytes, 68), store_file::kApplicationId);
    EXPECT_EQ(headerWord(bytes, 60), static_cast<std::uint32_t>(store_file::kFormatVersion));
    EXPECT_EQ(bytes[18], 2) << "WAL mode is recorded in the file";
    EXPECT_EQ(listing(dir.path()), std::set<std::string>{"settings.db"})
        << "no temporary or -wal files remain after close";
}

// One row of the table: a way to spoil the store and the words its refusal must contain. Both
// parameterised tests below run on it, one for the tools and one for the game.
struct BadStoreCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Puts the bad thing at `path` inside `dir`.
    std::function<void(const TempDir& dir, const std::string& path)> make;
    // Searched for inside the message, not compared whole, so a row may stop early: "(damaged"
    // without its closing bracket accepts whatever detail follows.
    const char* expectedFault;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadStoreCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives the same bytes for the same size on every run, so a failure can be repeated. The
// multiplication wraps modulo 2^32, which is well defined for unsigned numbers, and the top byte
// is used because the low bits of such a generator repeat quickly. The first byte is 0xD3, so the
// result never begins like a SQLite file.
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
     [](const TempDir&, const std::string& p) {
         // The length is given because the sixteenth byte of the magic is a NUL, where a string
         // built from the bare literal would end.
         writeBytes(p, std::string("SQLite format 3\0", 16));
     },
     "not a settings store (not a SQLite database)"},
    {"TruncatedStore",
     [](const TempDir&, const std::string& p) {
         makeFullStore(p);
         // The keys of the 600 rows alone take 8290 bytes, so a cut to 8192 must lose some of them
         // while the header stays whole.
         std::filesystem::resize_file(p, 8192);
     },
     "not a settings store (damaged"},
    {"OverwrittenPages",
     [](const TempDir&, const std::string& p) {
         makeFullStore(p);
         std::string bytes = readBytes(p);
         // Bytes 4096 to 12287 are replaced. The header before them keeps its marks, so the file
         // still looks like a store of ours and the damage lies further in.
         bytes.replace(4096, 8192, garbage(8192));
         writeBytes(p, bytes);
     },
     "not a settings store (damaged"},
    {"ForeignSqliteDb",
     [](const TempDir&, const std::string& p) {
         // Sound SQLite, but with neither mark set, so the expected fault is another program's
         // database and not damage.
         makeSqlite(
             p,
             "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);");
     },
     "not a settings store (a SQLite database of another program)"},
    {"ForeignTableNamedSettings",
     [](const TempDir&, const std::string& p) {
         // The right table name does not make a file ours: without the application id it still
         // counts as foreign.
         makeSqlite(p, "CREATE TABLE settings(key TEXT, kind INTEGER, value);");
     },
     "not a settings store (a SQLite database of another program)"},
    {"OurMarkWithoutTable",
     [](const TempDir&, const std::string& p) {
         // The reverse of the case above: both marks are right, but the schema is not, so the file
         // counts as damaged and the fault names the table.
         makeSqlite(p, "PRAGMA application_id = " + std::to_string(store_file::kApplicationId) +
                           "; PRAGMA user_version = 1; CREATE TABLE other(x);");
     },
     "not a settings store (damaged: foreign schema: table 'other')"},
    {"ForeignTrigger",
     [](const TempDir&, const std::string& p) {
         makeFullStore(p);
         // The store is sound until this adds one object to its schema; its rows and marks stay
         // valid.
         makeSqlite(
             p, "CREATE TRIGGER wipe AFTER UPDATE ON settings BEGIN DELETE FROM settings; END;");
     },
     "not a settings store (damaged: foreign schema: trigger 'wipe')"},
    {"ForeignView",
     [](const TempDir&, const std::string& p) {
         makeFullStore(p);
         makeSqlite(p, "CREATE VIEW everything AS SELECT * FROM settings;");
     },
     "not a settings store (damaged: foreign schema: view 'everything')"},
    {"DanglingLink",
     [](const TempDir& d, const std::string& p) {
         // 'gone.db' is never made, so the link exists while its target does not. A check that
         // follows links would take this for a missing file.
         std::filesystem::create_symlink(d.file("gone.db"), p);
     },
     "not a settings store (a link to nothing)"},
    {"LinkedWal",
     [](const TempDir& d, const std::string& p) {
         // The .db itself is sound here; a link in the place of its companion is enough to have
         // the whole store refused.
         makeFullStore(p);
         writeBytes(d.file("elsewhere"), "");
         std::filesystem::create_symlink(d.file("elsewhere"), p + "-wal");
     },
     "not a settings store (its -wal file is not a regular file)"},
    {"BadRowKind",
     [](const TempDir&, const std::string& p) {
         makeFullStore(p);
         // One row in 600 gets a value of the wrong type, while the schema and the pages stay
         // sound. The fault must name that row's key.
         makeSqlite(p, "UPDATE settings SET value = 'text' WHERE key = 'key_number_7';");
     },
     "not a settings store (damaged: bad row for key 'key_number_7')"},
    {"Directory",
     [](const TempDir&, const std::string& p) { std::filesystem::create_directory(p); },
     "not a settings store (it is a directory)"},
};

// The one file in `dir` whose name starts with `prefix`, or empty.
std::string onlyNameStarting(const TempDir& dir, const std::string& prefix,
                             bool skipCompanions = false) {
    std::string found;
    for (const std::string& name : listing(dir.path())) {
        if (!name.starts_with(prefix) || (skipCompanions && name.ends_with("-wal"))) continue;
        // A second match also gives an empty name, so a caller that checks for empty catches two
        // files as well as none.
        if (!found.empty()) return {};
        found = name;
    }
    return found;
}

// Builds one bad store per test and records its bytes and the names around it, so that the tests
// can show afterwards that nothing was lost or changed.
class BadStoreFile : public ::testing::TestWithParam<BadStoreCase> {
  protected:
    void SetUp() override {
        GetParam().make(dir, path);
        // This follows links, so it is false for the dangling link as well as for the directory.
        // Those two have no bytes to compare.
        isFile = std::filesystem::is_regular_file(path);
        if (isFile) ::chmod(path.c_str(), 0644);
        before = isFile ? readBytes(path) : "";
        namesBefore = listing(dir.path());
    }

    // Must stay above `path`: members are built in the order they are declared, and the
    // initializer of `path` calls `dir.file`.
    TempDir dir;
    const std::string path = dir.file("settings.db");
    bool isFile = false;
    std::string before;
    std::set<std::string> namesBefore;
};

// The prefs tool reads and writes what is there or nothing: it never moves a tester's file.
TEST_P(BadStoreFile, IsRefusedToThePrefsToolInOneLineAndLeftUntouched) {
    const BadStoreCase& c = GetParam();
    // Both uses run on the same file in turn, so the second also meets whatever the first one left
    // behind.
    for (StoreUse use : {StoreUse::Read, StoreUse::Write}) {
        SCOPED_TRACE(use == StoreUse::Read ? "read" : "write");
        StoreOpenResult opened = SqliteSettingsStore::open(path, use);

        EXPECT_EQ(opened.store, nullptr);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the path.
        EXPECT_EQ(opened.error.rfind(path + ": ", 0), 0u) << opened.error;
        EXPECT_NE(opened.error.find(c.expectedFault), std::string::npos) << opened.error;
        EXPECT_EQ(opened.error.find('\n'), std::string::npos) << opened.error;
        if (isFile) {
            ::chmod(path.c_str(), 0644);
            EXPECT_EQ(readBytes(path), before) << "the refused file was changed";
        }
        EXPECT_EQ(listing(dir.path()), namesBefore) << "files appeared or vanished beside it";
    }
}

// The game cannot stop for ever on a bad file: it keeps the file, byte for byte, under a new
// name, says so in one line, and starts on a fresh store; the next start opens that store.
TEST_P(BadStoreFile, IsKeptAsideForTheGameWhichStartsAfresh) {
    const BadStoreCase& c = GetParam();
    {
        StoreOpenResult opened = SqliteSettingsStore::open(path, StoreUse::Game);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_TRUE(opened.store->entries().empty());
        // Companions are skipped because a -wal kept along with its store would count as a second
        // match and give an empty name.
        const std::string aside = onlyNameStarting(dir, "settings.db.damaged-", true);
        ASSERT_FALSE(aside.empty()) << "the file was not kept aside under one new name";
        // Holds only if the notice starts with the path and ": ", since the rest is compared with
        // itself. A notice shorter than that prefix makes `substr` throw, which also fails the
        // test.
        EXPECT_EQ(opened.notice, path + ": " + opened.notice.substr(path.size() + 2));
        EXPECT_NE(opened.notice.find(c.expectedFault), std::string::npos) << opened.notice;
        EXPECT_NE(
            opened.notice.find("; kept as " + dir.file(aside) + ", and a fresh store started"),
            std::string::npos)
            << opened.notice;
        EXPECT_EQ(opened.notice.find('\n'), std::string::npos);
        if (isFile) {
            ::chmod(dir.file(aside).c_str(), 0644);
            EXPECT_EQ(readBytes(dir.file(aside)), before) << "the kept file was changed";
        }
        ASSERT_TRUE(opened.store->setInt("fresh", 1));
        ASSERT_TRUE(opened.store->commit()) << opened.store->lastError();
    }
    // An empty notice shows that the fresh store is accepted as sound, and the value 1 that it is
    // the same store and not another new one.
    StoreOpenResult again = SqliteSettingsStore::open(path, StoreUse::Game);
    ASSERT_NE(again.store, nullptr) << again.error;
    EXPECT_EQ(again.notice, "");
    EXPECT_EQ(again.store->getInt("fresh"), 1);
}

// Runs both tests above on all 14 rows, 28 tests in all, with names that end in the row's name,
// such as EmptyFile.
INSTANTIATE_TEST_SUITE_P(Table, BadStoreFile, ::testing::ValuesIn(kBadStores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteSettingsStoreOpen, UncreatablePathIsReportedAndNothingIsMade) {
    TempDir dir;
    const std::string path = dir.file("missing-folder/settings.db");
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    EXPECT_EQ(opened.store, nullptr);
    // The folder is not created on the way: the system's reason for the missing folder is passed
    // on after the path.
    EXPECT_EQ(opened.error, path + ": cannot create settings store (No such file or directory)");
    EXPECT_TRUE(listing(dir.path()).empty());
}

TEST(SqliteSettingsStoreOpen, ReadingAMissingStoreShowsNothingAndMakesNothing) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    StoreOpenResult opened = SqliteSettingsStore::open(path, StoreUse::Read);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_TRUE(opened.store->entries().empty());
    EXPECT_FALSE(opened.store->setInt("k", 1)) << "a store opened for reading takes no writes";
    // Closed before the listing, so a file made while closing would be noticed too.
    opened.store.reset();
    EXPECT_TRUE(listing(dir.path()).empty());
}

// A read-only file still shows its values; the game runs on it and is told nothing is saved.
TEST(SqliteSettingsStoreOpen, ReadOnlyStoreIsReadAndRefusesWrites) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write files whatever their mode";
    TempDir dir;
    const std::string path = dir.file("settings.db");
    makeFullStore(path);
    ::chmod(path.c_str(), 0444);
    const std::string before = readBytes(path);
    // The game plays on with its writes in memory; the tools are refused them.
    struct Case {
        StoreUse use;
        std::string notice;
        // Whether `setInt` is taken and its value read back, although nothing reaches the file.
        bool playsInMemory;
    };
    const Case cases[] = {
        {StoreUse::Read, "", false},
        {StoreUse::Game, path + ": the file is read-only; nothing will be saved", true},
        {StoreUse::Write, path + ": the file is read-only; nothing will be saved", false},
    };
    // The cases share one file. The game's case changes key 42 to 1 in memory, and the write case
    // after it must read 42 again.
    for (const Case& c : cases) {
        StoreOpenResult opened = SqliteSettingsStore::open(path, c.use);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_EQ(opened.notice, c.notice);
        EXPECT_TRUE(opened.store->readOnly());
        EXPECT_EQ(opened.store->getInt("key_number_42"), 42);
        EXPECT_EQ(opened.store->setInt("key_number_42", 1), c.playsInMemory);
        EXPECT_EQ(opened.store->lastError(), "the settings store is read-only");
        EXPECT_EQ(opened.store->getInt("key_number_42"), c.playsInMemory ? 1 : 42);
        // A true result here does not mean that anything is on disk: the commit succeeds on a
        // read-only store, and `unsaved()` is what tells the caller.
        EXPECT_TRUE(opened.store->commit());
        EXPECT_TRUE(opened.store->unsaved());
    }
    EXPECT_EQ(readBytes(path), before);
}

TEST(SqliteSettingsStoreOpen, ReadOnlyFolderStillReadsAClosedStore) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write folders whatever their mode";
    TempDir dir;
    const std::string folder = dir.file("locked");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/settings.db";
    // Filled before the folder loses its write permission. After that no -wal or other companion
    // can be made beside the file, so the store has to be readable without one.
    makeFullStore(path);
    ::chmod(folder.c_str(), 0555);
    StoreOpenResult opened = SqliteSettingsStore::open(path, StoreUse::Read);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_EQ(opened.store->getInt("key_number_7"), 7);
    // Closed while the folder is still locked. Write permission is then given back, because files
    // cannot be removed from a folder without it.
    opened.store.reset();
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(listing(folder), std::set<std::string>{"settings.db"});
}

// A kill during the first write leaves the temporary store behind; the next open clears it,
// but not the file of a creator still at work, nor a file that only looks alike.
TEST(SqliteSettingsStoreOpen, AKilledCreatorsTemporaryFilesAreRemovedAtTheNextOpen) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    // Of these seven files four must go: the three named a1B2c3 and the zz9zz9 journal, which has
    // no main file beside it. The held one, the one with a longer ending and the one belonging to
    // 'other.db' must stay.
    for (const char* name :
         {"settings.db.new-a1B2c3", "settings.db.new-a1B2c3-wal", "settings.db.new-a1B2c3-shm",
          "settings.db.new-zz9zz9-journal", "settings.db.new-held00", "settings.db.new-notes.txt",
          "other.db.new-a1B2c3"})
        writeBytes(dir.file(name), "x");
    // A flock belongs to the opened file and not to the process, so this lock also blocks another
    // open of the file in this same test and can play the part of a creator still at work.
    int held = ::open(dir.file("settings.db.new-held00").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    StoreOpenResult opened = SqliteSettingsStore::open(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    opened.store.reset();
    ::close(held);
    EXPECT_EQ(listing(dir.path()),
              (std::set<std::string>{"settings.db", "settings.db.new-held00",
                                     "settings.db.new-notes.txt", "other.db.new-a1B2c3"}));
}

// A -wal left from a store that was deleted would be read into a new store of the same name.
TEST(SqliteSettingsStoreOpen, AnOrphanWalIsKeptAsideBeforeAFreshStoreIsMade) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        TempDir other;
        StoreOpenResult old = SqliteSettingsStore::open(other.file("settings.db"));
        ASSERT_NE(old.store, nullptr);
        ASSERT_TRUE(old.store->setInt("from_a_deleted_store", 1) && old.store->commit());
        // Copied while the old store is still open, since closing it would move the committed
        // value into the .db and leave no -wal to copy.
        writeBytes(path + "-wal", readBytes(other.file("settings.db-wal")));
        // An empty -wal holds nothing to read back, and the test would then pass without proving
        // anything.
        ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
    }
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_TRUE(opened.store->entries().empty());
    // The kept name itself ends in -wal, so companions must not be skipped here.
    const std::string aside = onlyNameStarting(dir, "settings.db.orphan-");
    EXPECT_TRUE(aside.ends_with("-wal")) << aside;
}

// An older build must not overwrite progress a newer one saved: it leaves that file alone and
// keeps its own progress in a store beside it, the same one each time it starts.
TEST(SqliteSettingsStoreOpen, ANewerVersionsStoreIsLeftAloneAndAStoreBesideItIsUsed) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    makeFullStore(path);
    // Only the format number changes, so the file is a sound store of ours in all but its version.
    makeSqlite(path, "PRAGMA user_version = 2;");
    const std::string newer = readBytes(path);
    const std::string beside = dir.file("settings-format1.db");
    const std::string notice =
        path +
        ": written by a newer version of the game (format 2; this one reads up to 1); "
        "left as it is, and this run uses " +
        beside;
    {
        StoreOpenResult opened = SqliteSettingsStore::open(path, StoreUse::Game);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_EQ(opened.notice, notice);
        EXPECT_EQ(opened.store->path(), beside);
        EXPECT_TRUE(opened.store->entries().empty());
        // Not committed here; closing the store saves it, and the loop below must find it.
        ASSERT_TRUE(opened.store->setInt("older_build", 1));
    }
    // The tools are sent to the same store beside it as the game, so they show the progress this
    // build really uses.
    for (StoreUse use : {StoreUse::Game, StoreUse::Read, StoreUse::Write}) {
        StoreOpenResult opened = SqliteSettingsStore::open(path, use);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_EQ(opened.notice, notice);
        EXPECT_EQ(opened.store->getInt("older_build"), 1);
        // The newer file holds 5 under this key, so 0 shows that the value did not come from
        // there.
        EXPECT_EQ(opened.store->getInt("key_number_5"), 0) << "the newer store is not read";
    }
    EXPECT_EQ(readBytes(path), newer);
}

// A store file saved by the first released format, committed with the tests: every later
// build must open it and read the same values.
TEST(SqliteSettingsStoreOpen, AStoreOfTheFirstFormatOpensAndTakesWrites) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    // Works on a copy, because the test writes to the store and the fixture must keep its first
    // values.
    std::filesystem::copy_file(
        std::string(BRAINLANE_TEST_DATA_DIR) + "/fixtures/settings-format1.db", path);
    {
        StoreOpenResult opened = SqliteSettingsStore::open(path);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        EXPECT_EQ(opened.notice, "");
        const SettingsStore& s = *opened.store;
        EXPECT_EQ(s.getInt("GAME_LEVEL"), 7);
        EXPECT_EQ(s.getInt("DISPLAY_LVL_NUMBER"), 17);
        EXPECT_EQ(s.getInt("TOTAL_DIAMOND"), 1234);
        EXPECT_EQ(s.getInt("PLAYER_SELECTED_SKIN"), 3);
        EXPECT_EQ(s.getFloat("MUSIC_VOLUME"), 0.75f);
        // The lowest int, written as a subtraction because 2147483648 does not fit an int before
        // the minus sign is applied.
        EXPECT_EQ(s.getInt("negative"), -2147483647 - 1);
        // The six values checked above are all there are, so opening neither dropped nor added a
        // key.
        EXPECT_EQ(s.entries().size(), 6u);
        ASSERT_TRUE(opened.store->setInt("GAME_LEVEL", 8));
    }
    StoreOpenResult reopened = SqliteSettingsStore::open(path);
    ASSERT_NE(reopened.store, nullptr) << reopened.error;
    EXPECT_EQ(reopened.store->getInt("GAME_LEVEL"), 8);
}

}  // namespace
}  // namespace bl
