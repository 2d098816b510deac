/*
 * Answers two memory questions: how many bytes the allocator has handed out, and how many
 * kilobytes of the process are resident. The first picks its source at compile time, the second
 * reads /proc.
 */
#include "app/heap_usage.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro, Clang through __has_feature, so both are tested.
#define BL_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BL_ASAN_HEAP 1
#endif
#endif

#ifdef BL_ASAN_HEAP
#include <cstddef>
// The sanitizer runtime's allocator statistics (GCC ships no header for them).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace bl {

std::uint64_t heapBytesInUse() {
#ifdef BL_ASAN_HEAP
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
    const struct mallinfo m = mallinfo();  // the browser build's C library has no mallinfo2
    return static_cast<std::uint64_t>(m.uordblks) + static_cast<std::uint64_t>(m.hblkhd);
#else
    const struct mallinfo2 m = mallinfo2();
    // glibc counts blocks mapped on their own apart from uordblks, so both are added.
    return m.uordblks + m.hblkhd;
#endif
}

Resident residentNow() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return {};
    unsigned long long size = 0, resident = 0, fileBacked = 0;
    const int read = std::fscanf(f, "%llu %llu %llu", &size, &resident, &fileBacked);
    std::fclose(f);
    const long page = sysconf(_SC_PAGESIZE);
    // Refusing fileBacked above resident keeps the unsigned subtraction below from wrapping.
    if (read != 3 || page <= 0 || fileBacked > resident) return {};
    const auto kb = [&](unsigned long long pages) {
        // Multiplying first keeps small counts exact: 3 pages of 4096 bytes give 12.
        return pages * static_cast<unsigned long long>(page) / 1024;
    };
    return {kb(resident), kb(resident - fileBacked)};
}

}  // namespace bl
