// Storage for the scene's objects, their components and the frames of timed sequences.
// Design note. A level spawns and destroys the same kinds of objects (shots, shards, pickup
// effects) all through its run; each copy is constructed afresh, so it starts exactly as a
// new one does, but its memory is a block of its size that an earlier copy gave back, and a
// running level takes nothing from the heap for it.
// - Blocks are sized in steps of 16 bytes up to kLargest; anything larger goes to the heap.
// - Each size class keeps at most kKept given-back blocks; beyond that a block goes back to
//   the heap. Slabs kept whole (the first design) held every class's busiest moment for ever,
//   and with spawn counts that vary from level to level those peaks crept up over a long run
//   (a 1,000-level soak's heap grew 1.8%); a capped list keeps a running level off the heap
//   and bounds what it holds.
// - The kept blocks are listed in an array inside the pool, not linked through the blocks
//   themselves: the whole block stays poisoned under AddressSanitizer, and the leak checker,
//   which does not read poisoned memory, still sees a pointer to every kept block. A block
//   that was never given back is not in the array, so a leaked object is still reported.
// - Main thread only, like the handle table: every object lives on the main thread.
// - Under AddressSanitizer a block is poisoned while it waits for reuse, so a use after
//   destroy is still caught although the memory is not freed.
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

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kKept = 64;

// Per class, a stack of kept blocks: the last one given back is the next one handed out, while
// it is most likely still in the cache.
struct Pool {
    void* kept[kClasses][kKept] = {};
    std::uint32_t count[kClasses] = {};
    int building = 0;  // scenes being built (nested loads count); see BuildingScene
};

Pool& pool() {
    // Never destroyed: objects in static storage may be deleted after every other static.
    static Pool* p = new Pool;
    return *p;
}

}  // namespace

void* takeStorage(std::size_t n) {
    if (n == 0) n = 1;
    if (n > kLargest) return ::operator new(n);
    const std::size_t cls = (n - 1) / kGranule;
    Pool& p = pool();
    // Always the class's full size, so the block can serve any size of its class later.
    if (p.count[cls] == 0) return ::operator new((cls + 1) * kGranule);
    void* b = p.kept[cls][--p.count[cls]];
    p.kept[cls][p.count[cls]] = nullptr;
    BL_UNPOISON(b, (cls + 1) * kGranule);
    return b;
}

void giveStorage(void* at, std::size_t n) noexcept {
    if (!at) return;
    if (n == 0) n = 1;
    if (n > kLargest) {
        ::operator delete(at);
        return;
    }
    const std::size_t cls = (n - 1) / kGranule;
    Pool& p = pool();
    if (p.count[cls] >= kKept) {
        ::operator delete(at);
        return;
    }
    p.kept[cls][p.count[cls]++] = at;
    BL_POISON(at, (cls + 1) * kGranule);
}

bool buildingScene() noexcept {
    return pool().building > 0;
}

BuildingScene::BuildingScene() noexcept {
    ++pool().building;
}

BuildingScene::~BuildingScene() {
    --pool().building;
}

}  // namespace bl::detail
