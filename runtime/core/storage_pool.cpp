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
// - A scene build takes kept blocks like anything else, so the first spawn of each kind in a
//   level used to find its class emptied by the build. Once the new scene's first frame has
//   run, each class of up to 512 bytes used since the last such point is topped up to its
//   reserve from the heap. Not at the end of the build itself: a level's first Start() may
//   switch whole groups of colliders off and on again, which overflows a class's list and
//   would throw a reserve away. The reserve is the same at every level, so it cannot creep
//   the way holding blocks back from builds did (kept past every build, each class held its
//   busiest moment: a 1,000-level soak's heap grew 5-11%).
// - The kept blocks are listed in an array inside the pool, not linked through the blocks
//   themselves: the whole block stays poisoned under AddressSanitizer, and the leak checker,
//   which does not read poisoned memory, still sees a pointer to every kept block. A block
//   that was never given back is not in the array, so a leaked object is still reported.
// - Main thread only, like the handle table: every object lives on the main thread.
// - Under AddressSanitizer a block is poisoned while it waits for reuse, so a use after
//   destroy is still caught although the memory is not freed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
// What a level's spawns take from one class before its own objects give any back: at least
// kReserve blocks, and for the small classes as many as fit in kReserveBytes, since the
// frames of timed sequences and the lists of spawned objects share them (64-byte blocks: up
// to 32 in skilled play). With these, skilled play of 20 seeds x 10 levels takes nothing
// from the heap after a scene's first second. Random and casual play, with more shots and
// shards, take up to 28 collider records in a level and may still reach the heap.
constexpr std::uint32_t kReserve = 16;
constexpr std::size_t kReserveBytes = 2048;
// Spawned objects and their parts are small (320 bytes at most); the larger classes serve
// lists that a build grows, and a rare one, reserved once, would be held for good.
constexpr std::size_t kReservedClasses = 512 / kGranule;
static_assert(kReserve <= kKept);

// Per class, a stack of kept blocks: the last one given back is the next one handed out, while
// it is most likely still in the cache.
struct Pool {
    void* kept[kClasses][kKept] = {};
    std::uint32_t count[kClasses] = {};
    bool used[kReservedClasses] = {};  // taken from since the last top-up
    int building = 0;                  // scenes being built (nested loads count); see BuildingScene
    int framesToTopUp = 0;             // frame starts until the reserve is topped up; 0: none due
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
    if (cls < kReservedClasses) p.used[cls] = true;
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

namespace {
std::uint32_t reserveOf(std::size_t cls) {
    const std::size_t blocks = kReserveBytes / ((cls + 1) * kGranule);
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(kKept, std::max<std::size_t>(kReserve, blocks)));
}

// New blocks go under the ones already kept: those were given back last and are still warm
// in the cache, and the next request gets them, as it would have without the top-up.
void topUp(Pool& p) {
    for (std::size_t cls = 0; cls < kReservedClasses; ++cls) {
        if (!p.used[cls]) continue;
        p.used[cls] = false;
        const std::uint32_t have = p.count[cls];
        const std::uint32_t want = reserveOf(cls);
        if (have >= want) continue;
        const std::uint32_t add = want - have;
        void** list = p.kept[cls];
        std::memmove(list + add, list, have * sizeof(void*));
        const std::size_t size = (cls + 1) * kGranule;
        for (std::uint32_t i = 0; i < add; ++i) {
            list[i] = ::operator new(size);
            BL_POISON(list[i], size);
        }
        p.count[cls] = want;
    }
}
}  // namespace

void frameStarting() {
    Pool& p = pool();
    if (p.framesToTopUp > 0 && --p.framesToTopUp == 0) topUp(p);
}

std::size_t waitingStorage(std::size_t n) noexcept {
    if (n == 0) n = 1;
    return n > kLargest ? 0 : pool().count[(n - 1) / kGranule];
}

bool buildingScene() noexcept {
    return pool().building > 0;
}

BuildingScene::BuildingScene() noexcept {
    ++pool().building;
}

BuildingScene::~BuildingScene() {
    Pool& p = pool();
    // The start of the frame after the scene's first one: its Start() calls have run.
    if (--p.building == 0) p.framesToTopUp = 2;
}

}  // namespace bl::detail
