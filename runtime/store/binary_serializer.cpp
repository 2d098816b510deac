// Design note. A record file is, all little-endian: "BLRC", format version (u32), record type
// (u32), field count (u32), the fields (i32 each), then CRC-32 of everything before it. A file
// is accepted only if its size is exactly what the expected count implies and every header
// value and the checksum match, so a truncated, padded or foreign file reads as no record.
// Writes go to a fresh temporary file in the same folder, are fsynced, then renamed over the
// target: a reader sees the old record or the new one, never a mix.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/serializer.h"

namespace bl {
namespace {

constexpr unsigned char kMagic[4] = {'B', 'L', 'R', 'C'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kChecksumBytes = 4;
// Far beyond any save record; keeps a bogus count from asking for a huge buffer.
constexpr std::size_t kMaxFields = 1u << 16;

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

std::uint32_t crc32(const unsigned char* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

std::uint32_t get32(const unsigned char* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

std::size_t fileBytesFor(std::size_t fieldCount) {
    return kHeaderBytes + 4 * fieldCount + kChecksumBytes;
}

bool writeAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads at most `limit` bytes; a regular file only, so a FIFO or device cannot block the game.
std::optional<std::vector<unsigned char>> readUpTo(const std::string& path, std::size_t limit) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(limit);
    std::size_t got = 0;
    while (got < limit) {
        ssize_t n = ::read(fd, bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool BinarySerializer::write(const std::string& path, std::uint32_t recordType,
                             const std::vector<std::int32_t>& fields) {
    if (path.empty() || fields.size() > kMaxFields) return false;
    std::vector<unsigned char> bytes(kMagic, kMagic + sizeof kMagic);
    bytes.reserve(fileBytesFor(fields.size()));
    put32(bytes, kFormatVersion);
    put32(bytes, recordType);
    put32(bytes, static_cast<std::uint32_t>(fields.size()));
    for (std::int32_t f : fields) put32(bytes, static_cast<std::uint32_t>(f));
    put32(bytes, crc32(bytes.data(), bytes.size()));

    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The new contents are in place; syncing the folder makes the rename itself survive a
    // power cut. Its failure cannot undo the rename, so it does not change the answer.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::vector<std::int32_t>> BinarySerializer::read(const std::string& path,
                                                                std::uint32_t recordType,
                                                                std::size_t fieldCount) {
    if (fieldCount > kMaxFields) return std::nullopt;
    const std::size_t expected = fileBytesFor(fieldCount);
    // One byte more than expected, so trailing bytes are seen.
    std::optional<std::vector<unsigned char>> bytes = readUpTo(path, expected + 1);
    if (!bytes || bytes->size() != expected) return std::nullopt;
    const unsigned char* p = bytes->data();
    if (std::memcmp(p, kMagic, sizeof kMagic) != 0 || get32(p + 4) != kFormatVersion ||
        get32(p + 8) != recordType || get32(p + 12) != fieldCount) {
        return std::nullopt;
    }
    const std::size_t body = expected - kChecksumBytes;
    if (get32(p + body) != crc32(p, body)) return std::nullopt;
    std::vector<std::int32_t> fields(fieldCount);
    for (std::size_t i = 0; i < fieldCount; ++i) {
        fields[i] = static_cast<std::int32_t>(get32(p + kHeaderBytes + 4 * i));
    }
    return fields;
}

}  // namespace bl
