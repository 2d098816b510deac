// Every shipped level slot, raced from its Play button: a player who answers, shoots the red
// targets in the aim line and keeps out of harm's way wins; one who presses Play and nothing
// more is beaten, whatever the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/track/level_player.h"

namespace bl::test {
namespace {

// Every slot with one seed of its own; BRAINLANE_LEVEL_SLOT picks one slot (or "all") and
// BRAINLANE_LEVEL_SEEDS=n plays each with seeds 1..n when balancing a level.
TEST(ShippedLevels, ASkilledPlayerWinsEverySlotAndAnIdleOneLoses) {
    const char* only = std::getenv("BRAINLANE_LEVEL_SLOT");
    const char* seedsText = std::getenv("BRAINLANE_LEVEL_SEEDS");
    const int seeds = seedsText ? std::max(1, std::atoi(seedsText)) : 0;
    for (int slot = 1; slot <= 10; ++slot) {
        const bool all = only && std::string(only) == "all";
        if (only && !all && std::atoi(only) != slot) continue;
        std::vector<std::uint64_t> draw;
        if (seeds > 0)
            for (int s = 1; s <= seeds; ++s) draw.push_back(static_cast<std::uint64_t>(s));
        else
            draw.push_back(static_cast<std::uint64_t>(slot));
        for (std::uint64_t seed : draw) {
            SCOPED_TRACE("slot " + std::to_string(slot) + " seed " + std::to_string(seed));
            LevelPlayer level(slot, seed);
            ASSERT_TRUE(level.loaded());
            const LevelOutcome o = level.play(Style::Skilled);
            std::printf(
                "slot %d seed %d skilled: %s at %.1f s, right %d wrong %d shots %d, opponent %.1f "
                "s behind\n",
                slot, static_cast<int>(seed), o.how.c_str(), o.seconds, o.right, o.wrong, o.shots,
                (o.finishZ - o.enemyZ) / o.enemySpeed);
            EXPECT_TRUE(o.won) << o.how;
        }
        // Pressing Play and nothing else: held at the first red stopper until the opponent is home.
        if (only || slot == 1 || slot == 6 || slot == 10) {
            LevelPlayer level(slot, 7);
            ASSERT_TRUE(level.loaded());
            const LevelOutcome o = level.play(Style::Idle);
            std::printf("slot %d idle: %s at %.1f s\n", slot, o.how.c_str(), o.seconds);
            EXPECT_TRUE(o.lost) << o.how;
        }
    }
}

}  // namespace
}  // namespace bl::test
