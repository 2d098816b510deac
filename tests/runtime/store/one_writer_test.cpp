// One writer per store, and a store that cannot be read is not a damaged one. A second copy of
// the game reads what the first has saved and plays without saving; the prefs tool is refused
// while the game holds the store; a killed holder's lock goes with it. A file the game cannot
// read (permissions, here as the unprivileged user) stays where it is, byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/store/sqlite_settings_store.h"
#include "tests/runtime/store/temp_dir.h"

namespace bl {
namespace {

using test::listing;
using test::readBytes;
using test::TempDir;

TEST(OneWriter, ASecondCopyReadsThePlaysWithoutSavingAndThePrefsToolWaits) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    StoreOpenResult first = SqliteSettingsStore::open(path);
    ASSERT_NE(first.store, nullptr) << first.error;
    ASSERT_TRUE(first.store->setInt("TOTAL_DIAMOND", 777));
    ASSERT_TRUE(first.store->commit());

    StoreOpenResult second = SqliteSettingsStore::open(path);
    ASSERT_NE(second.store, nullptr) << second.error;
    EXPECT_TRUE(second.store->detached());
    EXPECT_EQ(second.store->notSaving(), SqliteSettingsStore::NotSaving::HeldByAnotherCopy);
    EXPECT_EQ(second.notice,
              path + ": another copy of the game is using it; this run plays without saving");
    EXPECT_EQ(second.store->getInt("TOTAL_DIAMOND"), 777) << "the second copy reads what is saved";
    ASSERT_TRUE(second.store->setInt("TOTAL_DIAMOND", 5)) << "and plays on in memory";
    EXPECT_TRUE(second.store->commit());
    EXPECT_EQ(second.store->getInt("TOTAL_DIAMOND"), 5);
    EXPECT_TRUE(second.store->unsaved());
    second.store.reset();

    StoreOpenResult prefs = SqliteSettingsStore::open(path, StoreUse::Write);
    EXPECT_EQ(prefs.store, nullptr);
    EXPECT_EQ(prefs.error,
              path + ": another copy of the game is using it; try again once it has closed");

    first.store.reset();
    EXPECT_EQ(listing(dir.path()), std::set<std::string>{"settings.db"})
        << "the lock goes with its holder";
    StoreOpenResult after = SqliteSettingsStore::open(path);
    ASSERT_NE(after.store, nullptr) << after.error;
    EXPECT_FALSE(after.store->detached());
    EXPECT_EQ(after.store->notSaving(), SqliteSettingsStore::NotSaving::No);
    EXPECT_EQ(after.notice, "");
    EXPECT_EQ(after.store->getInt("TOTAL_DIAMOND"), 777)
        << "the second copy's play was never saved";
}

TEST(OneWriter, AKilledHoldersLockDiesWithIt) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StoreOpenResult held = SqliteSettingsStore::open(path);
        char c = held.store && !held.store->detached() ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) _exit(2);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(c, 'y');
    {
        StoreOpenResult whileHeld = SqliteSettingsStore::open(path);
        ASSERT_NE(whileHeld.store, nullptr) << whileHeld.error;
        EXPECT_TRUE(whileHeld.store->detached());
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    StoreOpenResult after = SqliteSettingsStore::open(path);
    ASSERT_NE(after.store, nullptr) << after.error;
    EXPECT_FALSE(after.store->detached()) << after.notice;
    ASSERT_TRUE(after.store->setInt("k", 1));
    EXPECT_TRUE(after.store->commit()) << after.store->lastError();
}

// Runs `body` as the unprivileged user when this test runs as root, who reads any file.
// The child's exit status is the number of failed expectations.
template <typename Body>
void asUnprivilegedUser(const std::string& folder, Body body) {
    if (::geteuid() != 0) {
        EXPECT_EQ(body(), 0);
        return;
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "failed checks in the unprivileged child (100: could not switch user)";
}

TEST(UnreadableStore, IsLeftInPlaceAndTheGamePlaysWithoutSaving) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        StoreOpenResult made = SqliteSettingsStore::open(path);
        ASSERT_NE(made.store, nullptr) << made.error;
        ASSERT_TRUE(made.store->setInt("TOTAL_DIAMOND", 777));
    }
    const std::string before = readBytes(path);
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    asUnprivilegedUser(dir.path(), [&] {
        int failed = 0;
        StoreOpenResult game = SqliteSettingsStore::open(path, StoreUse::Game);
        failed += !game.store || !game.store->detached();
        failed +=
            game.store && game.store->notSaving() != SqliteSettingsStore::NotSaving::Unreadable;
        failed += game.notice !=
                  path +
                      ": cannot read settings store (Permission denied); left as it is, and this "
                      "run plays without saving";
        if (game.store) {
            failed += !game.store->setInt("TOTAL_DIAMOND", 515);
            failed += !game.store->unsaved();
        }
        game.store.reset();
        for (StoreUse use : {StoreUse::Read, StoreUse::Write}) {
            StoreOpenResult prefs = SqliteSettingsStore::open(path, use);
            failed += prefs.store != nullptr;
            failed += prefs.error != path + ": cannot read settings store (Permission denied)";
        }
        return failed;
    });
    EXPECT_EQ(listing(dir.path()), std::set<std::string>{"settings.db"})
        << "nothing kept aside or made";
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(readBytes(path), before);
}

// A store the user may not write (mode 0444, the folder writable) is read, and leaves no -wal
// or -shm file behind it.
TEST(UnreadableStore, AReadOnlyStoreLeavesNothingBesideIt) {
    TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        StoreOpenResult made = SqliteSettingsStore::open(path);
        ASSERT_NE(made.store, nullptr) << made.error;
        ASSERT_TRUE(made.store->setInt("TOTAL_DIAMOND", 777));
    }
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    asUnprivilegedUser(dir.path(), [&] {
        int failed = 0;
        for (StoreUse use : {StoreUse::Game, StoreUse::Read}) {
            StoreOpenResult opened = SqliteSettingsStore::open(path, use);
            failed += !opened.store || opened.store->getInt("TOTAL_DIAMOND") != 777 ||
                      !opened.store->readOnly() ||
                      opened.store->notSaving() != SqliteSettingsStore::NotSaving::ReadOnly;
            if (use == StoreUse::Game && opened.store) {
                // The game plays on what it wins; the file never hears of it.
                failed += !opened.store->setInt("TOTAL_DIAMOND", 800);
                failed += !opened.store->commit() || !opened.store->checkpoint();
                failed += opened.store->getInt("TOTAL_DIAMOND") != 800;
                failed += !opened.store->unsaved();
            }
        }
        return failed;
    });
    EXPECT_EQ(listing(dir.path()), std::set<std::string>{"settings.db"});
    StoreOpenResult after = SqliteSettingsStore::open(path, StoreUse::Read);
    ASSERT_NE(after.store, nullptr) << after.error;
    EXPECT_EQ(after.store->getInt("TOTAL_DIAMOND"), 777);
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

// A store that is a link: one inside the folder is followed; one that leads outside it is
// refused in one line and neither file is touched.
TEST(LinkedStore, ALinkLeadingOutsideTheFolderIsRefused) {
    test::TempDir dir, elsewhere;
    const std::string outside = elsewhere.file("settings.db");
    {
        StoreOpenResult made = SqliteSettingsStore::open(outside);
        ASSERT_NE(made.store, nullptr) << made.error;
        ASSERT_TRUE(made.store->setInt("TOTAL_DIAMOND", 777));
    }
    const std::string before = test::readBytes(outside);
    const std::string path = dir.file("settings.db");
    std::filesystem::create_symlink(outside, path);
    for (StoreUse use : {StoreUse::Game, StoreUse::Read, StoreUse::Write}) {
        StoreOpenResult opened = SqliteSettingsStore::open(path, use);
        EXPECT_EQ(opened.store, nullptr);
        EXPECT_EQ(opened.error, path + ": a link to " +
                                    std::filesystem::canonical(outside).string() +
                                    ", outside the data folder; refused");
    }
    EXPECT_EQ(test::readBytes(outside), before);
    EXPECT_EQ(test::listing(dir.path()), std::set<std::string>{"settings.db"});
}

}  // namespace
}  // namespace bl
