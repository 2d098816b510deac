// The SQLite settings store: what is written is what is read, before and after a reopen, and a
// write that fails leaves both the in-memory copy and the file as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "runtime/store/sqlite_settings_store.h"
#include "tests/runtime/store/temp_dir.h"

namespace bl {
namespace {

using test::TempDir;

// Drives the settings store through its public calls and checks the results both in memory and on
// disk. Several tests write, close the store by leaving a scope or calling reset(), and open the
// file again, because a value read from the live store proves nothing about the file. Where no
// commit() comes before the close, the test also requires that closing saves pending writes. Two
// helpers reach the file apart from the store under test: one runs raw SQL, the other opens a
// second store for reading. Each TempDir is declared before the stores that use it, so it outlives
// them.
std::unique_ptr<SqliteSettingsStore> openOrFail(const std::string& path) {
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    EXPECT_NE(opened.store, nullptr) << opened.error;
    return std::move(opened.store);
}

// A second connection to the same file, for changing it behind the store's back.
void execOn(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    // The message is copied and the connection closed before the assertion, since a failing ASSERT
    // returns at once and would leak both.
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Thirteen writes over ten keys: three keys are written twice, and two of those change kind. A
// failed ASSERT leaves only this helper, not the test that called it.
void writeMixedValues(SettingsStore& s) {
    ASSERT_TRUE(s.setInt("plain", 7));
    ASSERT_TRUE(s.setFloat("volume", 0.25f));
    ASSERT_TRUE(s.setInt("overwritten", 1));
    ASSERT_TRUE(s.setInt("overwritten", -5));
    ASSERT_TRUE(s.setInt("int_then_float", 3));
    ASSERT_TRUE(s.setFloat("int_then_float", 2.5f));
    ASSERT_TRUE(s.setFloat("float_then_int", 1.5f));
    ASSERT_TRUE(s.setInt("float_then_int", 9));
    ASSERT_TRUE(s.setInt("min", INT_MIN));
    ASSERT_TRUE(s.setInt("max", INT_MAX));
    ASSERT_TRUE(s.setFloat("big", FLT_MAX));
    ASSERT_TRUE(s.setFloat("tiny", std::numeric_limits<float>::denorm_min()));
    ASSERT_TRUE(s.setFloat("infinite", -std::numeric_limits<float>::infinity()));
}

void expectMixedValues(const SettingsStore& s) {
    EXPECT_EQ(s.getInt("plain"), 7);
    EXPECT_EQ(s.getFloat("volume"), 0.25f);
    EXPECT_EQ(s.getInt("overwritten"), -5);
    EXPECT_EQ(s.getFloat("int_then_float"), 2.5f);
    // A key holds one kind at a time, so the float 2.5 replaces the int 3 instead of being stored
    // beside it.
    EXPECT_EQ(s.getInt("int_then_float"), 0) << "the int kind was replaced";
    EXPECT_EQ(s.getInt("float_then_int"), 9);
    EXPECT_EQ(s.getFloat("float_then_int"), 0.0f) << "the float kind was replaced";
    EXPECT_EQ(s.getInt("min"), INT_MIN);
    EXPECT_EQ(s.getInt("max"), INT_MAX);
    EXPECT_EQ(s.getFloat("big"), FLT_MAX);
    // Floats are compared exactly, without a tolerance. SQLite keeps reals as doubles, which can
    // hold the smallest float denormal, so getting 0 or a rounded value back is a failure.
    EXPECT_EQ(s.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s.getFloat("infinite"), -std::numeric_limits<float>::infinity());
    // Reading a key as the kind it does not hold gives 0.
    EXPECT_EQ(s.getFloat("plain"), 0.0f);
    EXPECT_EQ(s.getInt("volume"), 0);
    EXPECT_EQ(s.entries().size(), 10u);
}

TEST(SqliteSettingsStore, ValuesSurviveReopenWithLastKindWinning) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        // The block destroys the first store before the second open. With no commit() here, the
        // values reach the file only if closing saves them.
        auto store = openOrFail(path);
        ASSERT_NE(store, nullptr);
        writeMixedValues(*store);
        expectMixedValues(*store);
    }
    auto reopened = openOrFail(path);
    ASSERT_NE(reopened, nullptr);
    expectMixedValues(*reopened);
}

TEST(SqliteSettingsStore, AbsentKeysReadZero) {
    auto store = SqliteSettingsStore::openInMemory();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("never"), 0);
    EXPECT_EQ(store->getFloat("never"), 0.0f);
    EXPECT_TRUE(store->entries().empty());
    ASSERT_TRUE(store->setInt("other", 4));
    EXPECT_EQ(store->getInt("never"), 0);
}

// Keys of one length ending in one letter share a place among the recently read; each must
// still read its own value, including one written after it was read as absent.
TEST(SqliteSettingsStore, KeysAlikeInLengthAndEndingReadTheirOwnValues) {
    auto store = SqliteSettingsStore::openInMemory();
    ASSERT_NE(store, nullptr);
    const char* keys[] = {"LEVEL_A", "SCORE_A", "TOTAL_A", "LEVEL_B", "XX"};
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(store->setInt(keys[i], round * 10 + i)) << keys[i];
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(store->getInt(keys[i]), round * 10 + i) << keys[i] << " round " << round;
        EXPECT_EQ(store->getInt(keys[4]), round == 0 ? 0 : 5) << "read before its write";
        ASSERT_TRUE(store->setFloat(keys[4], 5.0f));
        EXPECT_EQ(store->getInt(keys[4]), 0) << "now a float";
        EXPECT_EQ(store->getFloat(keys[4]), 5.0f);
        ASSERT_TRUE(store->setInt(keys[4], 5));
    }
}

TEST(SqliteSettingsStore, EntriesAreSortedByKeyBytesAndCarryTheirKind) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    const std::vector<std::string> scrambled = {"b", "\xC3\xA9t\xC3\xA9", "a_b", "B", "ab", "a",
                                                "A1"};
    {
        auto store = openOrFail(path);
        ASSERT_NE(store, nullptr);
        for (std::size_t i = 0; i < scrambled.size(); ++i) {
            ASSERT_TRUE(i % 2 ? store->setFloat(scrambled[i], 0.5f + static_cast<float>(i))
                              : store->setInt(scrambled[i], static_cast<int>(i)));
        }
    }
    auto store = openOrFail(path);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> keys;
    for (const auto& e : store->entries()) {
        keys.push_back(e.key);
        auto index = static_cast<std::size_t>(std::find(scrambled.begin(), scrambled.end(), e.key) -
                                              scrambled.begin());
        EXPECT_EQ(e.isFloat, index % 2 == 1) << e.key;
        if (e.isFloat) {
            EXPECT_EQ(e.floatValue, 0.5f + static_cast<float>(index)) << e.key;
        } else {
            EXPECT_EQ(e.intValue, static_cast<int>(index)) << e.key;
        }
    }
    const std::vector<std::string> expected = {
        "A1", "B", "a", "a_b", "ab", "b", "\xC3\xA9t\xC3\xA9"};
    EXPECT_EQ(keys, expected);
}

TEST(SqliteSettingsStore, KeysAreDataNotSql) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    const std::string hostile = "x'); DROP TABLE settings; --";
    // The explicit length keeps all three bytes; built from the bare literal, the string would end
    // at the NUL and equal "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = openOrFail(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->setInt(hostile, 1));
        ASSERT_TRUE(store->setInt(withNul, 2));
        // If keys were cut at the NUL, this write would land on the same key as the one before and
        // the 2 would be lost.
        ASSERT_TRUE(store->setInt("a", 3));
        ASSERT_TRUE(store->setInt("", 4));
    }
    auto store = openOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt(hostile), 1);
    EXPECT_EQ(store->getInt(withNul), 2);
    EXPECT_EQ(store->getInt("a"), 3);
    EXPECT_EQ(store->getInt(""), 4);
}

// What a second reader sees on disk, key by key.
int onDisk(const std::string& path, const char* key) {
    StoreOpenResult r = SqliteSettingsStore::open(path, StoreUse::Read);
    EXPECT_NE(r.store, nullptr) << r.error;
    // An absent key reads 0, so a failed open returns -999 to keep the two apart.
    return r.store ? r.store->getInt(key) : -999;
}

// Writes wait for the commit and then go together; each commit is told to the observer before
// it is final and once it is durable, with its changes in key order.
TEST(SqliteSettingsStore, WritesReachTheDiskTogetherAtTheCommit) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    auto store = openOrFail(path);
    ASSERT_NE(store, nullptr);
    std::vector<std::string> told;
    store->setCommitObserver([&](const std::vector<SettingsStore::Entry>& changes, bool committed) {
        std::string line = committed ? "done" : "begin";
        for (const auto& e : changes) line += " " + e.key + "=" + std::to_string(e.intValue);
        told.push_back(line);
    });
    ASSERT_TRUE(store->setInt("price_paid", 1));
    ASSERT_TRUE(store->setInt("item_owned", 1));
    ASSERT_TRUE(store->setInt("price_paid", 2));
    EXPECT_EQ(store->getInt("price_paid"), 2) << "a write is visible at once";
    EXPECT_EQ(onDisk(path, "item_owned"), 0) << "and on disk only after the commit";
    ASSERT_TRUE(store->commit()) << store->lastError();
    EXPECT_EQ(onDisk(path, "item_owned"), 1);
    EXPECT_EQ(onDisk(path, "price_paid"), 2);
    ASSERT_TRUE(store->commit()) << "an empty commit is no transaction and is not told";
    EXPECT_EQ(told, (std::vector<std::string>{"begin item_owned=1 price_paid=2",
                                              "done item_owned=1 price_paid=2"}));
    // "Durable" holds only if each commit waits for the disk: with a weaker level a power cut
    // right after a told commit could still lose it.
    EXPECT_EQ(store->synchronousLevel(), 2) << "synchronous=FULL";
}

// Another program's trigger, planted while the game has the store open, runs none of its code
// on the game's writes: the game's connection has triggers switched off. (A failed commit
// keeping its writes is tested on a full disk.) At the next open the trigger makes the file
// foreign, and it is kept aside.
TEST(SqliteSettingsStore, APlantedTriggerDoesNotFireOnTheGamesWrites) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    auto store = openOrFail(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInt("locked", 1));
    ASSERT_TRUE(store->setInt("free", 1));
    ASSERT_TRUE(store->commit());
    execOn(path,
           "CREATE TRIGGER no_update BEFORE UPDATE ON settings WHEN NEW.key = 'locked' "
           "BEGIN SELECT RAISE(ABORT, 'refused by test'); END;"
           "CREATE TRIGGER wipe AFTER UPDATE ON settings BEGIN DELETE FROM settings; END;");

    ASSERT_TRUE(store->setInt("free", 2));
    ASSERT_TRUE(store->setInt("locked", 2));
    EXPECT_TRUE(store->commit()) << store->lastError();
    EXPECT_FALSE(store->setFloat("free", std::nanf(""))) << "NaN cannot be stored faithfully";
    store.reset();

    StoreOpenResult reopened = SqliteSettingsStore::open(path);
    ASSERT_NE(reopened.store, nullptr) << reopened.error;
    EXPECT_NE(reopened.notice.find(
                  "not a settings store (damaged: foreign schema: trigger 'no_update'); kept as"),
              std::string::npos)
        << reopened.notice;
    EXPECT_EQ(reopened.store->getInt("free"), 0) << "a fresh store";
}

TEST(SqliteSettingsStore, CheckpointAndCloseLeaveTheDbFileSelfContained) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    auto store = openOrFail(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->setInt("before_checkpoint", 1));
    ASSERT_TRUE(store->checkpoint()) << store->lastError();
    // The -wal file must still exist but be cut to zero length; file_size throws if it is missing.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    // Written after the checkpoint, this value gets into the .db file only when closing folds the
    // log in, which the copy below then proves.
    ASSERT_TRUE(store->setInt("after_checkpoint", 2));
    store.reset();

    // Only the .db file travels; the values must all be in it.
    TempDir elsewhere;
    const std::string copy = elsewhere.file("settings.db");
    std::filesystem::copy_file(path, copy);
    auto moved = openOrFail(copy);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->getInt("before_checkpoint"), 1);
    EXPECT_EQ(moved->getInt("after_checkpoint"), 2);
}

}  // namespace
}  // namespace bl
