// Every shipped level slot, raced from its Play button: a player who answers, shoots the red
// targets in the aim line and keeps out of harm's way wins; one who presses Play and nothing
// more is beaten, whatever the seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/game/track/level_player.h"

namespace bl::test {
namespace {

TEST(ShippedLevels, ASkilledPlayerWinsAndAnIdleOneLosesEverySlot) {
    const char* only = std::getenv("BRAINLANE_LEVEL_SLOT");
    for (int slot = 1; slot <= 10; ++slot) {
        if (only && std::atoi(only) != slot) continue;
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE("slot " + std::to_string(slot) + " seed " + std::to_string(seed));
            {
                LevelPlayer level(slot, seed);
                ASSERT_TRUE(level.loaded());
                const LevelOutcome o = level.play(Style::Skilled);
                std::printf("slot %d seed %d skilled: %s at %.1f s, right %d wrong %d shots %d, opponent %.1f s "
                            "behind\n",
                            slot, static_cast<int>(seed), o.how.c_str(), o.seconds, o.right, o.wrong, o.shots,
                            (o.finishZ - o.enemyZ) / o.enemySpeed);
                EXPECT_TRUE(o.won) << o.how;
            }
            {
                LevelPlayer level(slot, seed);
                ASSERT_TRUE(level.loaded());
                const LevelOutcome o = level.play(Style::Idle);
                std::printf("slot %d seed %d idle: %s at %.1f s\n", slot, static_cast<int>(seed), o.how.c_str(),
                            o.seconds);
                EXPECT_TRUE(o.lost) << o.how;
            }
        }
    }
}

}  // namespace
}  // namespace bl::test
