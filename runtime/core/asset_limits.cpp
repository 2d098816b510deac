/*
 * Checks files by their size on disk and, for pictures, by their first 24 bytes, so an oversized
 * one is refused without decoding. An empty string means the file passed; anything else is the
 * fault text. The picture check runs the file size check first and reads the header only after
 * that.
 */
#include "runtime/core/asset_limits.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace bl {
namespace {

// PNG stores numbers high byte first, and shifting single bytes reads them alike on any machine:
// 00 00 01 00 gives 256.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

}  // namespace

std::string fileSizeFault(const std::string& path, std::uintmax_t limit) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot read its size (" + ec.message() + ")";
    if (size > limit) {
        return std::to_string(size) + " bytes, more than the " + std::to_string(limit) +
               " a file of its kind may have";
    }
    return {};
}

std::string pictureFault(const std::string& path, int maxSide) {
    return pictureFault(path, maxSide, maxSide);
}

std::string pictureFault(const std::string& path, int maxWidth, int maxHeight) {
    if (std::string fault = fileSizeFault(path, kMaxPictureFileBytes); !fault.empty()) return fault;
    // A PNG starts with its signature and then the IHDR chunk, whose first words are the size.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char header[24] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A short read is refused before the bytes are trusted. The chunk name sits at offset 12,
    // after its four length bytes, then the width at 16 and the height at 20.
    if (in.gcount() != static_cast<std::streamsize>(sizeof header) ||
        !std::equal(std::begin(kSignature), std::end(kSignature), header) ||
        std::string(header + 12, header + 16) != "IHDR") {
        return "not a readable picture (not a PNG file)";
    }
    const std::uint32_t width = bigEndian32(header + 16), height = bigEndian32(header + 20);
    if (width == 0 || height == 0) return "a picture of no size";
    // Compared unsigned, so a claimed side of 0x80000000 counts as huge, not as negative.
    if (width > static_cast<std::uint32_t>(maxWidth) ||
        height > static_cast<std::uint32_t>(maxHeight)) {
        return std::to_string(width) + "x" + std::to_string(height) + " pixels, more than the " +
               std::to_string(maxWidth) + "x" + std::to_string(maxHeight) + " it may have";
    }
    return {};
}

}  // namespace bl
