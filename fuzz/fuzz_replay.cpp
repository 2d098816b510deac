// Feeds one input to the replay reader twice: as it is, and with its build line and closing
// sum made right, so the fuzzer gets past the checks a hand-edited file fails and reaches the
// body. Whatever is accepted must write back and read back to the same replay; every refusal
// is one line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/replay_file.h"

namespace {

std::uint64_t fnv1a(const std::string& s) {
    return bl::fnv1a(s.data(), s.size(), 0xcbf29ce484222325ull);
}

// The input with "build <this program's id>" and a sum line that matches what precedes it.
std::string sealed(std::string text) {
    const std::size_t sumAt = text.rfind("\nsum ");
    if (sumAt != std::string::npos) text.resize(sumAt + 1);
    if (text.empty() || text.back() != '\n') text += '\n';
    const std::size_t build = text.find("\nbuild ");
    if (build != std::string::npos) {
        const std::size_t end = text.find('\n', build + 1);
        text.replace(build + 1, end - build - 1, "build " + bl::buildId());
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(text)));
    return text + "sum " + hex + "\n";
}

void readOne(const std::string& text) {
    bl::Replay replay;
    std::string error;
    if (!bl::parseReplay(text, replay, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return;
    }
    std::string again, formatError;
    if (!bl::formatReplay(replay, again, formatError)) __builtin_trap();
    bl::Replay back;
    if (!bl::parseReplay(again, back, error)) __builtin_trap();
    std::string twice;
    if (!bl::formatReplay(back, twice, formatError) || twice != again) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    readOne(input);
    readOne(sealed(input));
    return 0;
}
