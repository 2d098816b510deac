// The recycled storage behind objects, components and sequence frames: blocks come back to
// the next request of their size, never overlap a live block, and a block given back is not
// readable (under AddressSanitizer), so a use after destroy is still caught. A class keeps
// only so many blocks, and the ones it keeps are not leaks to the leak checker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/object.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace bl::test {
namespace {

TEST(StoragePool, BlocksComeBackToTheirSizeAndNeverOverlap) {
    struct Case {
        std::size_t bytes;
    };
    // Each step of the size classes, their edges, nothing, and a size past the largest class.
    const Case cases[] = {{0}, {1}, {15}, {16}, {17}, {100}, {2047}, {2048}, {2049}, {10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<unsigned char*> live;
        for (int i = 0; i < 40; ++i) {
            auto* p = static_cast<unsigned char*>(detail::takeStorage(c.bytes));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
            std::memset(p, i, std::max<std::size_t>(c.bytes, 1));
            live.push_back(p);
        }
        // Every block still holds what was written into it: no two overlap.
        for (int i = 0; i < 40; ++i)
            for (std::size_t k = 0; k < std::max<std::size_t>(c.bytes, 1); ++k)
                ASSERT_EQ(live[i][k], static_cast<unsigned char>(i)) << "block " << i;
        if (c.bytes <= 2048) {
            unsigned char* given = live.back();
            live.pop_back();
            detail::giveStorage(given, c.bytes);
            unsigned char* again = static_cast<unsigned char*>(detail::takeStorage(c.bytes));
            EXPECT_EQ(again, given) << "the block given back is the next one handed out";
            live.push_back(again);
        }
        for (unsigned char* p : live) detail::giveStorage(p, c.bytes);
    }
    detail::giveStorage(nullptr, 16);  // like delete of a null pointer: nothing happens
}

TEST(StoragePool, SizesShareABlockOnlyWithinOneClass) {
    void* a = detail::takeStorage(40);
    detail::giveStorage(a, 40);
    void* other = detail::takeStorage(100);  // another class: must not get a's block
    EXPECT_NE(other, a);
    void* same = detail::takeStorage(48);  // 40 and 48 share the 48-byte class
    EXPECT_EQ(same, a);
    detail::giveStorage(other, 100);
    detail::giveStorage(same, 48);
}

#if defined(__SANITIZE_ADDRESS__)
// Blocks waiting for reuse are reachable from the pool itself, so the leak checker does not
// report them; a first design linked them through their own (poisoned) memory, which the
// checker does not read, and every block behind the first read as leaked.
TEST(StoragePool, BlocksWaitingForReuseAreNotLeaks) {
    for (std::size_t bytes : {24u, 200u, 2048u}) {
        std::vector<void*> live;
        for (int i = 0; i < 20; ++i) live.push_back(detail::takeStorage(bytes));
        for (void* p : live) detail::giveStorage(p, bytes);
        live.clear();
        live.shrink_to_fit();
    }
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "kept blocks reported as leaked";
}

// A class keeps a bounded number of given-back blocks: giving back many more than a level
// holds at once sends the rest to the heap, so a busy moment does not hold memory for ever.
TEST(StoragePoolDeathTest, BlocksPastWhatAClassKeepsGoBackToTheHeap) {
    std::vector<int*> live;
    // Taking first empties whatever the class kept before, so the first blocks given back are
    // kept and the last ones are not.
    for (int i = 0; i < 1000; ++i) live.push_back(static_cast<int*>(detail::takeStorage(80)));
    for (int* p : live) detail::giveStorage(p, 80);
    volatile int* last = live.back();
    EXPECT_DEATH((void)last[3], "heap-use-after-free");
    volatile int* first = live.front();
    EXPECT_DEATH((void)first[3], "use-after-poison");
}

TEST(StoragePoolDeathTest, ABlockGivenBackCannotBeRead) {
    auto* p = static_cast<volatile int*>(detail::takeStorage(64));
    p[3] = 7;
    detail::giveStorage(const_cast<int*>(p), 64);
    EXPECT_DEATH((void)p[3], "use-after-poison");
}
#endif

}  // namespace
}  // namespace bl::test
