// The save-record envelope: exact little-endian layout, round trips, and "no record" for every
// file that is not precisely the record asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "platform/serializer.h"
#include "tests/runtime/store/temp_dir.h"

namespace bl {
namespace {

using test::listing;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

constexpr std::uint32_t kType = 0x01020304;

std::string hex(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

TEST(BinarySerializer, WritesTheDocumentedLayout) {
    TempDir dir;
    const std::string path = dir.file("record.dat");
    ASSERT_TRUE(BinarySerializer::write(path, kType, {1, -2}));
    // magic, version 1, type, count 2, fields 1 and -2, CRC-32 of the preceding 24 bytes.
    EXPECT_EQ(hex(readBytes(path)),
              "424c5243"
              "01000000"
              "04030201"
              "02000000"
              "01000000"
              "feffffff"
              "1cb15a41");
}

TEST(BinarySerializer, RoundTripsAndReplacesWithoutLeftovers) {
    TempDir dir;
    const std::string path = dir.file("record.dat");
    const std::vector<std::vector<std::int32_t>> records = {
        {}, {0}, {INT_MIN, INT_MAX, -1, 42}, std::vector<std::int32_t>(1000, 7)};
    for (const auto& fields : records) {
        ASSERT_TRUE(BinarySerializer::write(path, kType, fields));
        auto back = BinarySerializer::read(path, kType, fields.size());
        ASSERT_TRUE(back.has_value()) << fields.size() << " fields";
        EXPECT_EQ(*back, fields);
        EXPECT_EQ(std::filesystem::file_size(path), 20 + 4 * fields.size());
    }
    EXPECT_EQ(listing(dir.path()), std::set<std::string>{"record.dat"});
}

struct BadRecord {
    const char* name;
    // Turns the good file's bytes into the bad file; nullopt means "no file at all".
    std::function<std::optional<std::string>(std::string)> damage;
    std::uint32_t readType = kType;
    std::size_t readCount = 2;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BadRecord& c, std::ostream* os) {
    *os << c.name;
}

// Recomputes the trailing CRC-32, so a header change is caught by the header check itself.
std::string resealed(std::string bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
        c ^= static_cast<unsigned char>(bytes[i]);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    c ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(c >> (8 * i));
    return bytes;
}

std::string flipped(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    return bytes;
}

const BadRecord kBadRecords[] = {
    {"Missing", [](std::string) -> std::optional<std::string> { return std::nullopt; }},
    {"Empty", [](std::string) { return std::string(); }},
    {"OneByteShort", [](std::string b) { return b.substr(0, b.size() - 1); }},
    {"HeaderOnly", [](std::string b) { return b.substr(0, 16); }},
    {"WrongMagic", [](std::string b) { return resealed(b.replace(0, 4, "BLRX")); }},
    {"WrongVersion", [](std::string b) { return resealed(flipped(b, 4)); }},
    {"HeaderCountDisagrees", [](std::string b) { return resealed(flipped(b, 12)); }},
    {"HeaderTypeDisagrees", [](std::string b) { return resealed(flipped(b, 8)); }},
    {"TrailingByte", [](std::string b) { return b + '\0'; }},
    {"FieldFlipped", [](std::string b) { return flipped(b, 18); }},
    {"ChecksumFlipped", [](std::string b) { return flipped(b, b.size() - 1); }},
    {"ReadAsOtherType", [](std::string b) { return b; }, kType + 1},
    {"ReadWithMoreFields", [](std::string b) { return b; }, kType, 3},
    {"ReadWithFewerFields", [](std::string b) { return b; }, kType, 1},
    {"ReadWithHugeCount", [](std::string b) { return b; }, kType, SIZE_MAX / 2},
};

class BadRecordFile : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadRecordFile, ReadsAsNoRecord) {
    const BadRecord& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("record.dat");
    ASSERT_TRUE(BinarySerializer::write(path, kType, {5, 6}));
    const std::string good = readBytes(path);
    ASSERT_EQ(resealed(good), good) << "the test's checksum must match the file's";
    std::optional<std::string> bad = c.damage(good);
    std::filesystem::remove(path);
    if (bad) writeBytes(path, *bad);
    EXPECT_FALSE(BinarySerializer::read(path, c.readType, c.readCount).has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, BadRecordFile, ::testing::ValuesIn(kBadRecords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BinarySerializer, EverySingleByteChangeIsCaught) {
    TempDir dir;
    const std::string path = dir.file("record.dat");
    ASSERT_TRUE(BinarySerializer::write(path, kType, {123456, -7, 0}));
    const std::string good = readBytes(path);
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (unsigned char mask : {0x01, 0x80, 0xFF}) {
            std::string bytes = good;
            bytes[at] = static_cast<char>(bytes[at] ^ mask);
            writeBytes(path, bytes);
            EXPECT_FALSE(BinarySerializer::read(path, kType, 3).has_value())
                << "byte " << at << " mask " << int{mask};
        }
    }
}

TEST(BinarySerializer, FailedWriteKeepsTheOldFileAndLeavesNothing) {
    TempDir dir;
    const std::string path = dir.file("record.dat");
    ASSERT_TRUE(BinarySerializer::write(path, kType, {1, 2}));
    const std::string before = readBytes(path);

    EXPECT_FALSE(BinarySerializer::write(dir.file("no-such-folder/record.dat"), kType, {3}));
    std::filesystem::create_directory(dir.file("a-folder"));
    EXPECT_FALSE(BinarySerializer::write(dir.file("a-folder"), kType, {3}));
    EXPECT_FALSE(BinarySerializer::write("", kType, {3}));
    EXPECT_FALSE(BinarySerializer::read(dir.file("a-folder"), kType, 1).has_value());

    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(listing(dir.path()), (std::set<std::string>{"a-folder", "record.dat"}));
}

TEST(BinarySerializer, FifoIsNoRecordAndDoesNotBlock) {
    TempDir dir;
    const std::string path = dir.file("record.dat");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(BinarySerializer::read(path, kType, 2).has_value());
}

}  // namespace
}  // namespace bl
