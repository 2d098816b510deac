// The Settings facade: it forwards to the installed store, reads 0 and drops writes without
// one, and reports a write the store refused in one line naming the key.
#include <gtest/gtest.h>

#include "platform/settings.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl {
namespace {

// A store whose disk is "full": every write fails.
class RefusingStore : public SettingsStore {
public:
    int getInt(std::string_view) const override { return 11; }
    float getFloat(std::string_view) const override { return 1.5f; }
    bool setInt(std::string_view, int) override { return false; }
    bool setFloat(std::string_view, float) override { return false; }
    std::vector<Entry> entries() const override { return {}; }
};

class SettingsFacade : public ::testing::Test {
protected:
    void TearDown() override { Settings::install(nullptr); }
};

TEST_F(SettingsFacade, WithoutAStoreReadsZeroAndDropsWritesQuietly) {
    Settings::install(nullptr);
    EXPECT_EQ(Settings::installed(), nullptr);
    testing::internal::CaptureStderr();
    Settings::SetInt("coins", 5);
    Settings::SetFloat("volume", 0.5f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Settings::GetInt("coins"), 0);
    EXPECT_EQ(Settings::GetFloat("volume"), 0.0f);
}

TEST_F(SettingsFacade, ForwardsToTheInstalledStore) {
    auto store = SqliteSettingsStore::openInMemory();
    ASSERT_NE(store, nullptr);
    Settings::install(store.get());
    EXPECT_EQ(Settings::installed(), store.get());
    Settings::SetInt("coins", 5);
    Settings::SetFloat("volume", 0.5f);
    EXPECT_EQ(Settings::GetInt("coins"), 5);
    EXPECT_EQ(Settings::GetFloat("volume"), 0.5f);
    EXPECT_EQ(store->getInt("coins"), 5);
    Settings::install(nullptr);
    EXPECT_EQ(Settings::GetInt("coins"), 0) << "uninstalled means no store";
}

TEST_F(SettingsFacade, RefusedWriteIsOneLineNamingTheKey) {
    RefusingStore store;
    Settings::install(&store);
    testing::internal::CaptureStderr();
    Settings::SetInt("best_level", 3);
    std::string intLine = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    Settings::SetFloat(std::string_view("bad\nkey"), 0.5f);
    std::string floatLine = testing::internal::GetCapturedStderr();

    EXPECT_EQ(intLine, "settings: could not save 'best_level'; it keeps its previous value\n");
    EXPECT_EQ(floatLine, "settings: could not save 'bad?key'; it keeps its previous value\n");
    EXPECT_EQ(Settings::GetInt("best_level"), 11) << "reads still come from the store";
}

}  // namespace
}  // namespace bl
