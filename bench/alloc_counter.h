// Counts heap allocations in a benchmark binary, so a steady-state frame can be shown to
// allocate nothing. Include from exactly one translation unit per binary.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bl::bench {
inline std::atomic<long> g_allocations{0};
// While set, each `operator new` writes its call stack to stderr (addresses for addr2line), to
// find what a frame that should take nothing from the heap still takes.
inline std::atomic<bool> g_traceAllocations{false};

inline void traceAllocation() {
    thread_local bool inside = false;  // backtrace may allocate the first time
    if (inside) return;
    inside = true;
    void* frames[16];
    const int n = ::backtrace(frames, 16);
    ::backtrace_symbols_fd(frames, n, 2);
    (void)!::write(2, "--\n", 3);
    inside = false;
}
}  // namespace bl::bench

void* operator new(std::size_t n) {
    bl::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (bl::bench::g_traceAllocations.load(std::memory_order_relaxed)) bl::bench::traceAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    bl::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
