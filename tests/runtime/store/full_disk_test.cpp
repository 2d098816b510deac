// A full disk, simulated under SQLite itself: a file layer over the system's that answers
// "disk full" to every write once told to. The store must say so in one line, report no
// commit as done that was not, keep the writes for later, and lose nothing already saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <optional>
#include <sstream>
#include <vector>

#include "app/prefs_command.h"
#include "platform/scoped_install.h"
#include "platform/settings.h"
#include "runtime/store/save_status.h"
#include "runtime/store/sqlite_settings_store.h"
#include "tests/runtime/store/temp_dir.h"

namespace bl {
namespace {

std::atomic<bool> g_diskFull{false};
// Writes that would take a -wal file past this many bytes fail as on a disk the log has filled.
std::atomic<sqlite3_int64> g_walRoom{-1};
// No room to grow the -shm file a writer needs, as on a disk full before the game starts: the
// system's file layer then says SQLITE_IOERR_SHMSIZE.
std::atomic<bool> g_noRoomForShm{false};
sqlite3_vfs* g_system = nullptr;

// Each file carries the system file right behind our header, as SQLite's own shims do.
struct FullFile {
    sqlite3_file base;
    bool isWal;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

FullFile* full(sqlite3_file* f) {
    return reinterpret_cast<FullFile*>(f);
}

int fWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (g_diskFull) return SQLITE_FULL;
    if (full(f)->isWal && g_walRoom >= 0 && offset + amount > g_walRoom) return SQLITE_FULL;
    return full(f)->real()->pMethods->xWrite(full(f)->real(), data, amount, offset);
}
int fTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return full(f)->real()->pMethods->xTruncate(full(f)->real(), size);
}
int fClose(sqlite3_file* f) {
    return full(f)->real()->pMethods->xClose(full(f)->real());
}
int fRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return full(f)->real()->pMethods->xRead(full(f)->real(), data, amount, offset);
}
int fSync(sqlite3_file* f, int flags) {
    return full(f)->real()->pMethods->xSync(full(f)->real(), flags);
}
int fFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return full(f)->real()->pMethods->xFileSize(full(f)->real(), size);
}
int fLock(sqlite3_file* f, int level) {
    return full(f)->real()->pMethods->xLock(full(f)->real(), level);
}
int fUnlock(sqlite3_file* f, int level) {
    return full(f)->real()->pMethods->xUnlock(full(f)->real(), level);
}
int fCheckReservedLock(sqlite3_file* f, int* out) {
    return full(f)->real()->pMethods->xCheckReservedLock(full(f)->real(), out);
}
int fFileControl(sqlite3_file* f, int op, void* arg) {
    return full(f)->real()->pMethods->xFileControl(full(f)->real(), op, arg);
}
int fSectorSize(sqlite3_file* f) {
    return full(f)->real()->pMethods->xSectorSize(full(f)->real());
}
int fDeviceCharacteristics(sqlite3_file* f) {
    return full(f)->real()->pMethods->xDeviceCharacteristics(full(f)->real());
}
int fShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    if (g_noRoomForShm && extend) return SQLITE_IOERR_SHMSIZE;
    return full(f)->real()->pMethods->xShmMap(full(f)->real(), page, size, extend, out);
}
int fShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return full(f)->real()->pMethods->xShmLock(full(f)->real(), offset, n, flags);
}
void fShmBarrier(sqlite3_file* f) {
    full(f)->real()->pMethods->xShmBarrier(full(f)->real());
}
int fShmUnmap(sqlite3_file* f, int deleteFlag) {
    return full(f)->real()->pMethods->xShmUnmap(full(f)->real(), deleteFlag);
}

const sqlite3_io_methods kFullMethods = {
    2,
    fClose,
    fRead,
    fWrite,
    fTruncate,
    fSync,
    fFileSize,
    fLock,
    fUnlock,
    fCheckReservedLock,
    fFileControl,
    fSectorSize,
    fDeviceCharacteristics,
    fShmMap,
    fShmLock,
    fShmBarrier,
    fShmUnmap,
    nullptr,
    nullptr,
};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    FullFile* file = full(f);
    file->base.pMethods = nullptr;
    file->isWal = (flags & SQLITE_OPEN_WAL) != 0;
    int rc = g_system->xOpen(g_system, name, file->real(), flags, outFlags);
    if (rc == SQLITE_OK) file->base.pMethods = &kFullMethods;
    return rc;
}

sqlite3_vfs* fullDiskVfs() {
    static sqlite3_vfs vfs = [] {
        g_system = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v = *g_system;
        v.pNext = nullptr;
        v.zName = "brainlane-full-disk";
        v.szOsFile = static_cast<int>(sizeof(FullFile)) + g_system->szOsFile;
        v.xOpen = vOpen;
        return v;
    }();
    return &vfs;
}

class FullDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = sqlite3_vfs_find(nullptr);
        ASSERT_EQ(sqlite3_vfs_register(fullDiskVfs(), 1), SQLITE_OK);
    }
    void TearDown() override {
        g_diskFull = false;
        g_walRoom = -1;
        g_noRoomForShm = false;
        sqlite3_vfs_unregister(fullDiskVfs());
        sqlite3_vfs_register(previous_, 1);
    }

    test::TempDir dir;
    const std::string path = dir.file("settings.db");

  private:
    sqlite3_vfs* previous_ = nullptr;
};

TEST_F(FullDisk, TheGameIsToldOnceAndLosesNothingSaved) {
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    SqliteSettingsStore& store = *opened.store;
    std::optional<ScopedInstall<Settings>> installed(std::in_place, &store);
    Settings::SetInt("GAME_LEVEL", 1);
    Settings::SetInt("DISPLAY_LVL_NUMBER", 1);
    ASSERT_TRUE(Settings::Save());

    g_diskFull = true;
    testing::internal::CaptureStderr();
    Settings::SetInt("GAME_LEVEL", 2);
    Settings::SetInt("DISPLAY_LVL_NUMBER", 2);
    const bool savedWhileFull[] = {Settings::Save(), Settings::Save()};
    const std::string told = testing::internal::GetCapturedStderr();
    for (bool saved : savedWhileFull) EXPECT_FALSE(saved);
    EXPECT_EQ(
        told,
        "settings: could not save progress (" + path +
            ": database or disk is full); it is kept and saved as soon as the store takes it\n");
    EXPECT_EQ(Settings::GetInt("GAME_LEVEL"), 2) << "the game goes on with what it wrote";
    {
        StoreOpenResult disk = SqliteSettingsStore::open(path, StoreUse::Read);
        ASSERT_NE(disk.store, nullptr) << disk.error;
        EXPECT_EQ(disk.store->getInt("GAME_LEVEL"), 1);
        EXPECT_EQ(disk.store->getInt("DISPLAY_LVL_NUMBER"), 1);
    }

    g_diskFull = false;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Settings::Save());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "settings: progress saved again\n");
    installed.reset();
    opened.store.reset();
    StoreOpenResult reopened = SqliteSettingsStore::open(path);
    ASSERT_NE(reopened.store, nullptr) << reopened.error;
    EXPECT_EQ(reopened.store->getInt("GAME_LEVEL"), 2);
    EXPECT_EQ(reopened.store->getInt("DISPLAY_LVL_NUMBER"), 2);
}

// A log that has filled what room there is: the failed commit folds it back into the .db and
// tries again, so every write that fits is saved and nothing is reported lost.
TEST_F(FullDisk, ALogThatFillsTheDiskIsFoldedBackAndTheWritesGoWithTheNextTry) {
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    SqliteSettingsStore& store = *opened.store;
    // Room for a few commits' frames only: far less than the log would grow to unfolded.
    g_walRoom = 4 * 4096 + 32;
    for (int level = 1; level <= 200; ++level) {
        ASSERT_TRUE(store.setInt("DISPLAY_LVL_NUMBER", level));
        ASSERT_TRUE(store.setInt("key_" + std::to_string(level % 7), level));
        ASSERT_TRUE(store.commit()) << "level " << level << ": " << store.lastError();
    }
    EXPECT_FALSE(store.unsaved());
    g_walRoom = -1;
    opened.store.reset();
    StoreOpenResult reopened = SqliteSettingsStore::open(path, StoreUse::Read);
    ASSERT_NE(reopened.store, nullptr) << reopened.error;
    EXPECT_EQ(reopened.store->getInt("DISPLAY_LVL_NUMBER"), 200);
}

std::vector<SaveStatus> g_told;

// Full before the game starts: the store opens read-only, keeps every write, and once there is
// room again a later commit opens it for writing and stores them all, said once each way.
TEST_F(FullDisk, FullAtTheStartKeepsTheWritesAndSavesThemWhenRoomReturns) {
    {
        StoreOpenResult first = SqliteSettingsStore::open(path);
        ASSERT_NE(first.store, nullptr) << first.error;
        ASSERT_TRUE(first.store->setInt("GAME_LEVEL", 1) &&
                    first.store->setInt("TOTAL_DIAMOND", 100) && first.store->commit());
    }
    g_noRoomForShm = true;
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    SqliteSettingsStore& store = *opened.store;
    EXPECT_EQ(opened.notice, path +
                                 ": cannot open it for writing (the disk is full); progress is "
                                 "not being saved until there is room");
    EXPECT_EQ(store.notSaving(), SqliteSettingsStore::NotSaving::DiskFull);
    EXPECT_EQ(store.getInt("TOTAL_DIAMOND"), 100);

    g_told.clear();
    setSaveStatusListener([](SaveStatus s) { g_told.push_back(s); });
    std::optional<ScopedInstall<Settings>> installed(std::in_place, &store);
    testing::internal::CaptureStderr();
    Settings::SetInt("GAME_LEVEL", 2);
    Settings::SetInt("TOTAL_DIAMOND", 150);
    int savedWhileFull = 0;
    for (int frame = 0; frame < 400; ++frame) savedWhileFull += Settings::Save() ? 1 : 0;
    EXPECT_FALSE(store.checkpoint());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the opening line said it already";
    EXPECT_EQ(savedWhileFull, 0);
    EXPECT_TRUE(g_told.empty());
    EXPECT_TRUE(store.unsaved());
    EXPECT_EQ(Settings::GetInt("TOTAL_DIAMOND"), 150) << "the game plays on what it wrote";
    {
        StoreOpenResult disk = SqliteSettingsStore::open(path, StoreUse::Read);
        ASSERT_NE(disk.store, nullptr) << disk.error;
        EXPECT_EQ(disk.store->getInt("GAME_LEVEL"), 1);
    }

    g_noRoomForShm = false;
    testing::internal::CaptureStderr();
    int frames = 0;
    while (!Settings::Save() && frames < 1000) ++frames;
    EXPECT_LT(frames, 200) << "freed room is used within a few seconds of frames";
    Settings::SetInt("DISPLAY_LVL_NUMBER", 3);
    EXPECT_TRUE(Settings::Save());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "settings: progress saved again\n");
    EXPECT_EQ(g_told, std::vector<SaveStatus>{SaveStatus::Resumed});
    EXPECT_FALSE(store.unsaved());
    EXPECT_EQ(store.notSaving(), SqliteSettingsStore::NotSaving::No);
    installed.reset();
    setSaveStatusListener({});
    opened.store.reset();
    StoreOpenResult disk = SqliteSettingsStore::open(path, StoreUse::Read);
    ASSERT_NE(disk.store, nullptr) << disk.error;
    EXPECT_EQ(disk.store->getInt("GAME_LEVEL"), 2);
    EXPECT_EQ(disk.store->getInt("TOTAL_DIAMOND"), 150);
    EXPECT_EQ(disk.store->getInt("DISPLAY_LVL_NUMBER"), 3);
}

// The run's last chance: room that returns after the last timed try is used when it ends.
TEST_F(FullDisk, RoomThatReturnsAtTheEndIsUsedByTheLastCheckpoint) {
    { ASSERT_NE(SqliteSettingsStore::open(path).store, nullptr); }
    g_noRoomForShm = true;
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    ASSERT_TRUE(opened.store->setInt("GAME_LEVEL", 7));
    EXPECT_FALSE(opened.store->commit());
    g_noRoomForShm = false;
    EXPECT_TRUE(opened.store->checkpoint()) << opened.store->lastError();
    EXPECT_FALSE(opened.store->unsaved());
    opened.store.reset();
    StoreOpenResult disk = SqliteSettingsStore::open(path, StoreUse::Read);
    ASSERT_NE(disk.store, nullptr) << disk.error;
    EXPECT_EQ(disk.store->getInt("GAME_LEVEL"), 7);
}

// A second copy on a full disk reads the first one's store and never writes to it, not even
// once room returns: only the lock's holder may.
TEST_F(FullDisk, ASecondCopyNeverWritesWhenRoomReturns) {
    StoreOpenResult holder = SqliteSettingsStore::open(path);
    ASSERT_NE(holder.store, nullptr) << holder.error;
    ASSERT_TRUE(holder.store->setInt("TOTAL_DIAMOND", 100) && holder.store->checkpoint());
    g_noRoomForShm = true;
    StoreOpenResult second = SqliteSettingsStore::open(path);
    ASSERT_NE(second.store, nullptr) << second.error;
    EXPECT_EQ(second.store->notSaving(), SqliteSettingsStore::NotSaving::HeldByAnotherCopy);
    EXPECT_FALSE(second.store->waitingToSave());
    ASSERT_TRUE(second.store->setInt("TOTAL_DIAMOND", 999));
    g_noRoomForShm = false;
    for (int frame = 0; frame < 400; ++frame) second.store->commit();
    second.store->checkpoint();
    EXPECT_TRUE(second.store->unsaved());
    second.store.reset();
    holder.store.reset();
    StoreOpenResult disk = SqliteSettingsStore::open(path, StoreUse::Read);
    ASSERT_NE(disk.store, nullptr) << disk.error;
    EXPECT_EQ(disk.store->getInt("TOTAL_DIAMOND"), 100);
}

// The prefs tool on a full disk: reading works, a set is one line and exit 1.
TEST_F(FullDisk, PrefsReadsAndRefusesToClaimASetItCouldNotSave) {
    {
        StoreOpenResult opened = SqliteSettingsStore::open(path);
        ASSERT_NE(opened.store, nullptr);
        ASSERT_TRUE(opened.store->setInt("TOTAL_DIAMOND", 500) && opened.store->commit());
    }
    g_diskFull = true;
    StoreOpenResult reading = SqliteSettingsStore::open(path, StoreUse::Read);
    ASSERT_NE(reading.store, nullptr) << reading.error;
    std::ostringstream out, err;
    EXPECT_EQ(prefsList(*reading.store, out), 0);
    EXPECT_EQ(out.str(), "TOTAL_DIAMOND = 500\n");
    reading.store.reset();

    StoreOpenResult writing = SqliteSettingsStore::open(path, StoreUse::Write);
    ASSERT_NE(writing.store, nullptr) << writing.error;
    std::ostringstream setOut, setErr;
    EXPECT_EQ(prefsSet(*writing.store, "TOTAL_DIAMOND", "9", setOut, setErr), 1);
    EXPECT_EQ(setOut.str(), "");
    EXPECT_EQ(setErr.str(),
              "prefs set TOTAL_DIAMOND: the settings store could not save the value (" + path +
                  ": database or disk is full)\n");
}

// Making a first store on a full disk is one line, and leaves nothing half-made.
TEST_F(FullDisk, AFirstStoreThatCannotBeMadeIsOneLineAndLeavesNothing) {
    g_diskFull = true;
    StoreOpenResult opened = SqliteSettingsStore::open(path);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_EQ(opened.error, path + ": cannot create settings store (database or disk is full)");
    EXPECT_TRUE(test::listing(dir.path()).empty());
}

}  // namespace
}  // namespace bl
