// The recycled storage behind objects, components and sequence frames: blocks come back to
// the next request of their size, never overlap a live block, and a block given back is not
// readable (under AddressSanitizer), so a use after destroy is still caught. A class keeps
// only so many blocks, the ones it keeps are not leaks to the leak checker, and a scene's
// first frame leaves a reserve for the level's first spawns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "runtime/core/world.h"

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

// Takes every block waiting for this size, so a case starts from a class a build emptied.
std::vector<void*> takeAllWaiting(std::size_t bytes) {
    std::vector<void*> taken;
    while (detail::waitingStorage(bytes) > 0) taken.push_back(detail::takeStorage(bytes));
    return taken;
}

void giveAll(std::vector<void*>& blocks, std::size_t bytes) {
    for (void* b : blocks) detail::giveStorage(b, bytes);
    blocks.clear();
}

// A level's first spawns find blocks waiting although its build took every kept one: the
// reserve comes once the scene's first frame has run (its Start() calls may switch whole
// groups off and on, and a reserve made before them could be spent or pushed out there),
// only for the small sizes a level spawns, and once per build.
TEST(StoragePool, AClassABuildEmptiedGetsAReserveOnceTheScenesFirstFrameHasRun) {
    struct Case {
        std::size_t bytes;
        bool reserved;
    };
    const Case cases[] = {{24, true}, {200, true}, {512, true}, {528, false}, {2048, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<void*> scene;
        {
            const detail::BuildingScene building;
            scene = takeAllWaiting(c.bytes);
            scene.push_back(detail::takeStorage(c.bytes));
        }
        detail::frameStarting();  // the scene's first frame
        EXPECT_EQ(detail::waitingStorage(c.bytes), 0u) << "topped up before the first frame ran";
        detail::frameStarting();
        const std::size_t waiting = detail::waitingStorage(c.bytes);
        if (!c.reserved) {
            EXPECT_EQ(waiting, 0u);
        } else {
            EXPECT_GT(waiting, 0u);
        }
        std::vector<void*> level = takeAllWaiting(c.bytes);
        detail::frameStarting();
        EXPECT_EQ(detail::waitingStorage(c.bytes), 0u) << "one top-up per build, not per frame";
        // The reserve's blocks are whole and apart from the scene's live ones.
        for (std::size_t i = 0; i < level.size(); ++i)
            std::memset(level[i], static_cast<int>(i + 1), c.bytes);
        for (void* b : scene) std::memset(b, 0, c.bytes);
        for (std::size_t i = 0; i < level.size(); ++i) {
            const auto* p = static_cast<const unsigned char*>(level[i]);
            ASSERT_EQ(p[0], static_cast<unsigned char>(i + 1)) << "block " << i;
            ASSERT_EQ(p[c.bytes - 1], static_cast<unsigned char>(i + 1)) << "block " << i;
        }
        giveAll(level, c.bytes);
        giveAll(scene, c.bytes);
    }
}

// The reserve goes under what is already kept: a block given back just before the top-up is
// still the next one handed out.
TEST(StoragePool, TheTopUpLeavesTheLastBlockGivenBackOnTop) {
    std::vector<void*> scene;
    {
        const detail::BuildingScene building;
        scene = takeAllWaiting(96);
        scene.push_back(detail::takeStorage(96));
    }
    void* warm = scene.back();
    scene.pop_back();
    detail::giveStorage(warm, 96);
    detail::frameStarting();
    detail::frameStarting();
    ASSERT_GT(detail::waitingStorage(96), 1u);
    void* next = detail::takeStorage(96);
    EXPECT_EQ(next, warm);
    detail::giveStorage(next, 96);
    giveAll(scene, 96);
}

class Spark : public Behaviour {};

// The world itself tops the reserve up as its frames start.
TEST(StoragePool, AWorldTopsTheReserveUpAfterABuiltScenesFirstFrame) {
    World world;
    std::vector<void*> scene;
    {
        const detail::BuildingScene building;
        world.createObject("Built", nullptr, true).addComponent<Spark>();
        scene = takeAllWaiting(sizeof(Spark));
    }
    world.step(1.0f / 60.0f);
    EXPECT_EQ(detail::waitingStorage(sizeof(Spark)), 0u);
    world.step(1.0f / 60.0f);
    EXPECT_GT(detail::waitingStorage(sizeof(Spark)), 0u);
    giveAll(scene, sizeof(Spark));
}

#if defined(__SANITIZE_ADDRESS__)
// Blocks waiting for reuse are reachable from the pool itself, so the leak checker does not
// report them; a first design linked them through their own (poisoned) memory, which the
// checker does not read, and every block behind the first read as leaked.
TEST(StoragePool, BlocksWaitingForReuseAreNotLeaks) {
    for (std::size_t bytes : {24u, 200u, 2048u}) {
        std::vector<void*> live;
        {
            const detail::BuildingScene building;  // followed by a reserve's top-up below
            for (int i = 0; i < 20; ++i) live.push_back(detail::takeStorage(bytes));
        }
        for (void* p : live) detail::giveStorage(p, bytes);
        live.clear();
        live.shrink_to_fit();
        takeAllWaiting(bytes).swap(live);
        detail::frameStarting();
        detail::frameStarting();
        giveAll(live, bytes);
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
