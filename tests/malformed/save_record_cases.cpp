// Malformed save records: whatever lies in the record's place reads as no record, and the file
// is left exactly as it was, so nothing the player had is overwritten by a guess.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/level/data_controller.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A sound record of lastLevel 7 and coins 900, as the game writes it.
std::string soundRecord(const fs::path& folder) {
    Data d;
    d.SetLastLevel(7);
    d.SetCoins(900);
    EXPECT_TRUE(DataController::SaveData(d, folder.string()));
    return bytesOf(DataController::dataFilePath(folder.string()));
}

std::string flipped(std::string s, std::size_t at) {
    s[at] = static_cast<char>(s[at] ^ 0x01);
    return s;
}

struct RecordCase {
    const char* what;
    // The damaged bytes, made from a sound record's.
    std::function<std::string(const std::string&)> damage;
};
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.what;
}

class MalformedSaveRecord : public ::testing::TestWithParam<RecordCase> {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("brainlane-record-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// The outcome a player sees, as a line: what LoadData answered and what became of the file.
std::string outcome(const std::optional<Data>& loaded, bool fileKept) {
    std::string line = loaded ? "record " + std::to_string(loaded->GetLastLevel()) + "/" +
                                    std::to_string(loaded->GetCoins())
                              : std::string("no record");
    return line + (fileKept ? ", file kept" : ", file changed");
}

TEST_P(MalformedSaveRecord, ReadsAsNoRecordAndKeepsTheFile) {
    const std::string damaged = GetParam().damage(soundRecord(folder_));
    const fs::path file = DataController::dataFilePath(folder_.string());
    writeBytes(file, damaged);
    const std::optional<Data> loaded = DataController::LoadData(folder_.string());
    EXPECT_EQ(outcome(loaded, bytesOf(file) == damaged), "no record, file kept");
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedSaveRecord,
    ::testing::Values(
        RecordCase{"empty file", [](const std::string&) { return std::string(); }},
        RecordCase{"cut short by one byte",
                   [](const std::string& s) { return s.substr(0, s.size() - 1); }},
        RecordCase{"header only", [](const std::string& s) { return s.substr(0, 16); }},
        RecordCase{"one byte too many", [](const std::string& s) { return s + '\0'; }},
        RecordCase{"foreign magic",
                   [](const std::string& s) { return "PK\x03\x04" + s.substr(4); }},
        RecordCase{"newer format version", [](const std::string& s) { return flipped(s, 5); }},
        RecordCase{"another record type", [](const std::string& s) { return flipped(s, 8); }},
        RecordCase{"field count of a billion",
                   [](const std::string& s) {
                       return s.substr(0, 12) + std::string("\x00\xCA\x9A\x3B", 4) + s.substr(16);
                   }},
        RecordCase{"a flipped coin bit", [](const std::string& s) { return flipped(s, 20); }},
        RecordCase{"a flipped checksum bit",
                   [](const std::string& s) { return flipped(s, s.size() - 1); }},
        RecordCase{"text in its place",
                   [](const std::string&) { return std::string("{\"lastLevel\": 99}"); }}),
    [](const ::testing::TestParamInfo<RecordCase>& info) {
        std::string name;
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// Not a file at all: a folder or a FIFO in the record's place reads as no record at once
// (a FIFO must not block the game) and stays what it was.
TEST_F(MalformedSaveRecord, SomethingOtherThanAFileReadsAsNoRecord) {
    const fs::path file = DataController::dataFilePath(folder_.string());
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"folder", [&] { fs::create_directory(file); }},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    };
    for (const auto& [what, make] : cases) {
        fs::remove_all(file);
        make();
        const auto type = fs::symlink_status(file).type();
        EXPECT_EQ(outcome(DataController::LoadData(folder_.string()),
                          fs::symlink_status(file).type() == type),
                  "no record, file kept")
            << what;
    }
}

}  // namespace
}  // namespace bl::test
