// The level save record on disk: a first load plants an all-zero record, saves round-trip,
// and a file that is not our record loads as nothing and is not overwritten.
#include "game/level/data_controller.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "game/common/constant_values.h"
#include "tests/runtime/store/temp_dir.h"

namespace bl {
namespace {

using test::readBytes;
using test::TempDir;

// Builds a record through the setters, so the tests can list level and coins side by side.
Data record(std::int32_t level, std::int32_t coins) {
    Data d;
    d.SetLastLevel(level);
    d.SetCoins(coins);
    return d;
}

TEST(DataController, FirstLoadWritesAZeroRecordAndReturnsNothing) {
    TempDir dir;
    const std::string path = dir.path() + "/" + ConstantValues::DATA_PATH;
    EXPECT_EQ(DataController::dataFilePath(dir.path()), path);
    // The first load returns nothing yet leaves a file behind, which is why the same call on the
    // same folder succeeds a few lines later with 0 and 0.
    EXPECT_FALSE(DataController::LoadData(dir.path()).has_value());
    ASSERT_TRUE(std::filesystem::exists(path));
    std::optional<Data> again = DataController::LoadData(dir.path());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->GetLastLevel(), 0);
    EXPECT_EQ(again->GetCoins(), 0);
}

TEST(DataController, SavedRecordsLoadBackFieldForField) {
    TempDir dir;
    // The records share one folder, so each save has to replace the one before it. The values
    // include both ends of the int range and a level of -1, which must come back without clamping.
    for (const Data& d : {record(3, 120), record(0, 7), record(INT_MAX, INT_MIN), record(-1, 0)}) {
        ASSERT_TRUE(DataController::SaveData(d, dir.path()));
        std::optional<Data> back = DataController::LoadData(dir.path());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->GetLastLevel(), d.GetLastLevel());
        EXPECT_EQ(back->GetCoins(), d.GetCoins());
    }
}

TEST(DataController, ForeignOrDamagedFileLoadsAsNothingAndIsKept) {
    TempDir dir;
    const std::string path = DataController::dataFilePath(dir.path());
    ASSERT_TRUE(DataController::SaveData(record(4, 50), dir.path()));
    std::string damaged = readBytes(path);
    // Flipping one bit keeps the file's length and its other bytes, so the load has to notice the
    // changed content rather than a wrong size.
    damaged[damaged.size() - 6] ^= 0x10;
    for (const std::string& bytes : {std::string("level=4\ncoins=50\n"), std::string(), damaged}) {
        test::writeBytes(path, bytes);
        EXPECT_FALSE(DataController::LoadData(dir.path()).has_value());
        // A missing file is created by a load, but one that exists and cannot be read as a record
        // must keep its bytes, so a failed load never destroys what was there.
        EXPECT_EQ(readBytes(path), bytes) << "a file that is not our record is not replaced";
    }
}

TEST(DataController, UnusableFolderFailsCleanly) {
    TempDir dir;
    // The name is only a path inside the temporary folder; the directory itself is not created.
    const std::string missing = dir.file("no-such-folder");
    EXPECT_FALSE(DataController::SaveData(record(1, 1), missing));
    EXPECT_FALSE(DataController::LoadData(missing).has_value());
    EXPECT_FALSE(DataController::SaveData(record(1, 1), ""));
    // Neither the save nor the load may create the missing folder as a side effect; both report
    // failure through their return value.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace bl
