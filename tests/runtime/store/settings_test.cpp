// The Settings facade: it forwards to the installed store, reads 0 and drops writes without
// one, and reports a write the store refused in one line naming the key.
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/scoped_install.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl {
namespace {

// A store whose disk is "full": every write is refused or, with `takeWrites`, taken and then
// lost at the commit.
class RefusingStore : public SettingsStore {
  public:
    bool takeWrites = false;
    bool commitWorks = false;
    int commits = 0;
    int getInt(std::string_view) const override { return 11; }
    float getFloat(std::string_view) const override { return 1.5f; }
    bool setInt(std::string_view, int) override { return takeWrites; }
    bool setFloat(std::string_view, float) override { return takeWrites; }
    std::vector<Entry> entries() const override { return {}; }
    bool commit() override {
        ++commits;
        return commitWorks;
    }
    std::string lastError() const override { return "/d/settings.db: database or disk is full"; }
};

TEST(SettingsFacade, WithoutAStoreReadsZeroAndDropsWritesQuietly) {
    const ScopedInstall<Settings> none(nullptr);
    EXPECT_EQ(Settings::installed(), nullptr);
    testing::internal::CaptureStderr();
    Settings::SetInt("coins", 5);
    Settings::SetFloat("volume", 0.5f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Settings::GetInt("coins"), 0);
    EXPECT_EQ(Settings::GetFloat("volume"), 0.0f);
}

TEST(SettingsFacade, ForwardsToTheInstalledStore) {
    auto store = SqliteSettingsStore::openInMemory();
    ASSERT_NE(store, nullptr);
    std::optional<ScopedInstall<Settings>> installed(std::in_place, store.get());
    EXPECT_EQ(Settings::installed(), store.get());
    Settings::SetInt("coins", 5);
    Settings::SetFloat("volume", 0.5f);
    EXPECT_EQ(Settings::GetInt("coins"), 5);
    EXPECT_EQ(Settings::GetFloat("volume"), 0.5f);
    EXPECT_EQ(store->getInt("coins"), 5);
    installed.reset();
    EXPECT_EQ(Settings::installed(), nullptr);
    EXPECT_EQ(Settings::GetInt("coins"), 0) << "uninstalled means no store";
}

TEST(SettingsFacade, ARefusedWriteIsOneLineNamingTheKeyAndTheCause) {
    RefusingStore store;
    const ScopedInstall<Settings> installed(&store);
    testing::internal::CaptureStderr();
    Settings::SetInt("best_level", 3);
    std::string first = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    Settings::SetFloat(std::string_view("bad\nkey"), 0.5f);
    Settings::SetInt("best_level", 4);
    std::string later = testing::internal::GetCapturedStderr();

    EXPECT_EQ(first,
              "settings: could not save 'best_level' (/d/settings.db: database or disk is full); "
              "it keeps its previous value\n");
    EXPECT_EQ(later, "") << "a store that refuses every write is reported once, not per write";
    EXPECT_EQ(Settings::GetInt("best_level"), 11) << "reads still come from the store";
    Settings::install(&store);  // installing again starts its reports afresh
    testing::internal::CaptureStderr();
    Settings::SetFloat(std::string_view("bad\nkey"), 0.5f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "settings: could not save 'bad?key' (/d/settings.db: database or disk is full); "
              "it keeps its previous value\n");
}

// The frame loop saves every frame: a full disk is one line when saving stops and one when it
// works again, and Save tells the caller the truth each time.
TEST(SettingsFacade, FailingSavesAreReportedOnceAndTheirRecoveryToo) {
    RefusingStore store;
    store.takeWrites = true;
    const ScopedInstall<Settings> installed(&store);
    testing::internal::CaptureStderr();
    Settings::SetInt("coins", 5);
    const bool saves[] = {Settings::Save(), Settings::Save(), Settings::Save()};
    std::string failing = testing::internal::GetCapturedStderr();
    store.commitWorks = true;
    testing::internal::CaptureStderr();
    const bool recovered = Settings::Save();
    const bool steady = Settings::Save();
    std::string recovery = testing::internal::GetCapturedStderr();

    for (bool saved : saves) EXPECT_FALSE(saved);
    EXPECT_TRUE(recovered && steady);
    EXPECT_EQ(store.commits, 5);
    EXPECT_EQ(failing,
              "settings: could not save progress (/d/settings.db: database or disk is full); "
              "it is kept and saved as soon as the store takes it\n");
    EXPECT_EQ(recovery, "settings: progress saved again\n");
}

}  // namespace
}  // namespace bl
