#include "game/level/data_controller.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "game/common/constant_values.h"
#include "platform/serializer.h"

namespace bl {
namespace {

// Identifies the level save record among the game's record files ("LVL1").
constexpr std::uint32_t kLevelRecordType = 0x4C564C31;
// lastLevel, coins.
constexpr std::size_t kFieldCount = 2;

}  // namespace

std::string DataController::dataFilePath(const std::string& folder) {
    return folder + "/" + ConstantValues::DATA_PATH;
}

bool DataController::SaveData(const Data& data, const std::string& folder) {
    if (folder.empty()) return false;
    return BinarySerializer::write(dataFilePath(folder), kLevelRecordType,
                                   {data.GetLastLevel(), data.GetCoins()});
}

std::optional<Data> DataController::LoadData(const std::string& folder) {
    if (folder.empty()) return std::nullopt;
    const std::string path = dataFilePath(folder);
    // Only a file that is truly absent gets a fresh record; anything else there, even a
    // dangling link or an unreadable file, is left alone.
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
        SaveData(Data{}, folder);
        return std::nullopt;
    }
    std::optional<std::vector<std::int32_t>> fields =
        BinarySerializer::read(path, kLevelRecordType, kFieldCount);
    if (!fields) return std::nullopt;
    Data data;
    data.SetLastLevel((*fields)[0]);
    data.SetCoins((*fields)[1]);
    return data;
}

}  // namespace bl
