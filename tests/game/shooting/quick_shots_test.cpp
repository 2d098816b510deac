// Quick shots on the range: the runner's win starts them, the launcher fires every reload
// (plus a frame or two) with the gunfire sound, and they end for good when the runner stops.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/common/keys.h"
#include "game/runner/player.h"
#include "game/shooting/drag_and_shoot.h"
#include "platform/core/time.h"
#include "platform/settings.h"
#include "tests/support/shooting_range.h"
#include "tests/support/shooting_world.h"
#include "tests/support/sound_rig.h"

namespace bl::test {
namespace {

TEST(QuickShots, FireEveryReloadFromTheWinUntilTheRunnerStops) {
    ShootingWorld g;
    ASSERT_TRUE(g.load("Range", shootingRangeFiles()));
    SoundRig sounds(g);
    Settings::SetInt(keys::PLAYER_SELECTED_BALL, 1);
    Player* runner = ShootingWorld::find<Player>("Player");
    DragAndShoot* driver = ShootingWorld::find<DragAndShoot>("Launcher");
    ASSERT_TRUE(runner && driver);

    g.frames(30);
    EXPECT_EQ(g.audio.plays("Gun"), 0) << "nothing fires before the win";

    runner->StartWinCondition();
    EXPECT_TRUE(driver->areQuickShotsStarted);
    std::vector<float> shotTimes;
    int heard = 0;
    for (int frame = 0; frame < 120; ++frame) {
        g.frames(1);
        for (; heard < g.audio.plays("Gun"); ++heard) shotTimes.push_back(Time::time());
    }
    ASSERT_GE(shotTimes.size(), 5u);
    const float frame = 1.0f / 60.0f;
    for (std::size_t i = 1; i < shotTimes.size(); ++i) {
        const float gap = shotTimes[i] - shotTimes[i - 1];
        EXPECT_GE(gap, 0.3f + frame - 1e-4f) << "shot " << i;
        EXPECT_LE(gap, 0.3f + 2.0f * frame + 1e-4f) << "shot " << i;
    }

    runner->StopAndWinDance();
    const int before = g.audio.plays("Gun");
    g.seconds(1.5f);
    EXPECT_EQ(g.audio.plays("Gun"), before) << "no shots once the runner has stopped";
}

}  // namespace
}  // namespace bl::test
