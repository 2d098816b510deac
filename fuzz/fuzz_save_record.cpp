// Feeds one input to the save record's reader as the record file. Whatever it accepts must be
// exactly what the game itself would have written for that record, byte for byte: anything
// else read as a record would be a made-up number on the player's screen.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/level/data_controller.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path f = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("brainlane-fuzz-record-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return f;
}

std::string bytesOf(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string dir = folder().string();
    const std::filesystem::path file = bl::DataController::dataFilePath(dir);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << input;
    }
    const std::optional<bl::Data> loaded = bl::DataController::LoadData(dir);
    // The reader never changes the file it reads.
    if (bytesOf(file) != input) __builtin_trap();
    if (loaded) {
        if (!bl::DataController::SaveData(*loaded, dir)) __builtin_trap();
        if (bytesOf(file) != input) __builtin_trap();
    }
    return 0;
}
