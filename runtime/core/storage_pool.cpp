// Storage for the scene's objects, their components and the frames of timed sequences.
// Design note. A level spawns and destroys the same kinds of objects (shots, shards, pickup
// effects) all through its run; each copy is constructed afresh, so it starts exactly as a
// new one does, but its memory comes from a free list of blocks of its size that earlier
// copies gave back, and a running level takes nothing from the heap for it.
// - Blocks are sized in steps of 16 bytes up to kLargest; anything larger goes to the heap.
// - Slabs are never returned: the pool stays as large as the busiest moment so far, which is
//   what the next level will need again. They stay reachable, so leak checkers stay quiet.
// - Main thread only, like the handle table: every object lives on the main thread.
// - Under AddressSanitizer a block is poisoned while it waits in the free list, so a use
//   after destroy is still caught although the memory is not freed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/core/object.h"

#if defined(__SANITIZE_ADDRESS__)
#define BL_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BL_POOL_ASAN 1
#endif
#endif
#ifdef BL_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define BL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define BL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define BL_POISON(p, n) ((void)(p), (void)(n))
#define BL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace bl::detail {

namespace {

// Each size class keeps at most kKept given-back blocks; beyond that a block goes back to the
// heap. Slabs kept whole (the first design) held every class's busiest moment for ever, and
// with spawn counts that vary from level to level those peaks crept up over a long run (the
// 1,000-level soak's heap grew 1.8%); a capped list keeps a running level off the heap and
// bounds what it holds.
constexpr bool kRecycle = true;
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kKept = 64;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kClasses] = {};
    std::size_t count[kClasses] = {};
};

Pool& pool() {
    // Never destroyed: objects in static storage may be deleted after every other static.
    static Pool* p = new Pool;
    return *p;
}

}  // namespace

bool recyclesStorage() noexcept {
    return kRecycle;
}

void* takeStorage(std::size_t n) {
    if (n == 0) n = 1;
    if (!kRecycle || n > kLargest) return ::operator new(n);
    const std::size_t cls = (n - 1) / kGranule;
    Pool& p = pool();
    FreeBlock* b = p.free[cls];
    if (!b) return ::operator new((cls + 1) * kGranule);
    BL_UNPOISON(b, (cls + 1) * kGranule);
    p.free[cls] = b->next;
    --p.count[cls];
    return b;
}

void giveStorage(void* at, std::size_t n) noexcept {
    if (!at) return;
    if (n == 0) n = 1;
    const std::size_t cls = (n - 1) / kGranule;
    Pool& p = pool();
    if (!kRecycle || n > kLargest || p.count[cls] >= kKept) {
        ::operator delete(at);
        return;
    }
    auto* b = static_cast<FreeBlock*>(at);
    b->next = p.free[cls];
    p.free[cls] = b;
    ++p.count[cls];
    BL_POISON(b, (cls + 1) * kGranule);
}

}  // namespace bl::detail
