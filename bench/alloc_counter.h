// Counts heap allocations in a benchmark binary, so a steady-state frame can be shown to
// allocate nothing. Include from exactly one translation unit per binary.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bl::bench {
inline std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    bl::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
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
