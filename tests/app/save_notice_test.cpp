// What the window tells the player about saving, without a window: the frame loop saves every
// frame, so a disk that fills must give one notice when saving stops and one when it works
// again, each shown for its time and not renewed by every failing frame; a store that never
// saves this run says why at the start.
#include "app/save_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings.h"
#include "tests/runtime/store/temp_dir.h"

namespace bl {
namespace {

// A disk that is full until `full` is cleared.
class FillingStore : public SettingsStore {
  public:
    bool full = false;
    int getInt(std::string_view) const override { return 0; }
    float getFloat(std::string_view) const override { return 0.0f; }
    bool setInt(std::string_view, int) override { return true; }
    bool setFloat(std::string_view, float) override { return true; }
    std::vector<Entry> entries() const override { return {}; }
    bool commit() override { return !full; }
    std::string lastError() const override { return "database or disk is full"; }
};

// The frames a notice shown once stays on screen.
int framesOfOneShowing() {
    ScreenNotice n;
    n.show("x", kSaveNoticeFrames);
    int frames = 0;
    while (!n.frame().empty()) ++frames;
    return frames;
}

// One frame's end as the window has it: the save, then the notice counts its frame.
std::vector<std::string> playFrames(ScreenNotice& notice, int frames) {
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
        Settings::Save();
        shown.push_back(notice.frame());
    }
    return shown;
}

int framesShowing(const std::vector<std::string>& shown, const std::string& text) {
    int n = 0;
    for (const std::string& s : shown) n += s == text;
    return n;
}

TEST(SaveNotices, AFullDiskIsOneNoticeAndItsRecoveryOneMoreNoneRenewedByLaterFrames) {
    auto opened = SqliteSettingsStore::openInMemory();
    ASSERT_NE(opened, nullptr);
    FillingStore disk;
    Settings::install(&disk);
    ScreenNotice notice;
    {
        const SaveNotices notices(*opened, notice);
        EXPECT_EQ(notice.text(), "") << "a store that saves has nothing to say at the start";
        const int once = framesOfOneShowing();
        ASSERT_GT(once, 0);

        const std::vector<std::string> saving = playFrames(notice, 20);
        disk.full = true;
        const std::vector<std::string> failing = playFrames(notice, 3 * once);
        disk.full = false;
        const std::vector<std::string> recovered = playFrames(notice, 3 * once);
        disk.full = true;
        const std::vector<std::string> againFull = playFrames(notice, 3);

        EXPECT_EQ(framesShowing(saving, ""), 20);
        EXPECT_EQ(failing.front(), kSavingStoppedNotice) << "told in the frame saving stopped";
        EXPECT_EQ(framesShowing(failing, kSavingStoppedNotice), once)
            << "shown once: every failing frame must not show it again";
        EXPECT_EQ(framesShowing(failing, ""), 2 * once);
        EXPECT_EQ(recovered.front(), kSavingResumedNotice);
        EXPECT_EQ(framesShowing(recovered, kSavingResumedNotice), once);
        EXPECT_EQ(framesShowing(recovered, ""), 2 * once);
        EXPECT_EQ(againFull.front(), kSavingStoppedNotice) << "a second outage is told again";
    }
    // Gone with its owner: nothing is shown through a notice that may no longer exist.
    ScreenNotice after;
    disk.full = false;
    playFrames(after, 1);
    disk.full = true;
    EXPECT_EQ(playFrames(after, 1).front(), "");
    Settings::install(nullptr);
}

// A disk full from the start: the opening notice has said so, so the failing commits add
// nothing, and the first one that works again is told once.
class FullFromTheStart : public FillingStore {
  public:
    FullFromTheStart() { full = true; }
    bool waitingToSave() const override { return full; }
};

TEST(SaveNotices, ADiskFullFromTheStartIsToldOnlyWhenSavingWorks) {
    auto opened = SqliteSettingsStore::openInMemory();
    ASSERT_NE(opened, nullptr);
    FullFromTheStart disk;
    Settings::install(&disk);
    ScreenNotice notice;
    {
        const SaveNotices notices(*opened, notice);
        const int once = framesOfOneShowing();
        const std::vector<std::string> failing = playFrames(notice, 3 * once);
        disk.full = false;
        const std::vector<std::string> recovered = playFrames(notice, 3 * once);
        EXPECT_EQ(framesShowing(failing, ""), 3 * once) << "the start's notice was enough";
        EXPECT_EQ(recovered.front(), kSavingResumedNotice);
        EXPECT_EQ(framesShowing(recovered, kSavingResumedNotice), once);
    }
    Settings::install(nullptr);
}

TEST(SaveNotices, AStoreThatCannotSaveThisRunSaysWhyAtTheStart) {
    test::TempDir dir;
    const std::string path = dir.file("settings.db");
    StoreOpenResult holder = SqliteSettingsStore::open(path);
    ASSERT_NE(holder.store, nullptr) << holder.error;
    StoreOpenResult second = SqliteSettingsStore::open(path);
    ASSERT_NE(second.store, nullptr) << second.error;
    StoreOpenResult reader = SqliteSettingsStore::open(path, StoreUse::Read);
    ASSERT_NE(reader.store, nullptr) << reader.error;
    struct Case {
        const char* what;
        const SqliteSettingsStore& store;
        std::string says;
    };
    const Case cases[] = {
        {"the store's writer", *holder.store, ""},
        {"a second copy", *second.store, kHeldElsewhereNotice},
        {"a read-only store", *reader.store, kReadOnlyNotice},
    };
    for (const Case& c : cases) {
        ScreenNotice notice;
        const SaveNotices notices(c.store, notice);
        EXPECT_EQ(notice.text(), c.says) << c.what;
    }
    // The rest need an unreadable file or a full disk (the store's own tests make those).
    EXPECT_STREQ(openingNotice(SqliteSettingsStore::NotSaving::Unreadable), kUnreadableNotice);
    EXPECT_STREQ(openingNotice(SqliteSettingsStore::NotSaving::DiskFull), kDiskFullNotice);
}

}  // namespace
}  // namespace bl
