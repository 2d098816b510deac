#include <gtest/gtest.h>

#include "game/obstacles/player_stoper_when_red.h"
#include "game/obstacles/target.h"
#include "runtime/core/log.h"
#include "tests/support/race_groups.h"
#include "tests/support/race_match.h"
#include "tests/support/race_world.h"
#include "tests/support/sound_rig.h"

namespace bl {
namespace {

constexpr Vector3 kInLane{0.0f, 0.0f, 0.0f};
constexpr Vector3 kFarAway{20.0f, 0.0f, 0.0f};

// One lane of track: a runner at z = 0 heading for a stopper whose front face is at z = 4.5,
// a group the stopper reads and a target beside the track that flips it. The other runner
// runs far off to the side, out of every volume.
struct StopperTrack {
    test::RaceWorld g;
    test::SoundRig sounds{g};
    test::MatchRig match;
    test::RunnerRig& runner;
    PlayerStoperWhenRed* stopper = nullptr;
    test::GroupRig group;

    StopperTrack(bool startRed, float stopperDepth, bool enemyInLane = false)
        : match(g.world, enemyInLane ? kFarAway : kInLane, enemyInLane ? kInLane : kFarAway,
                test::kinematicRunnerParts),
          runner(enemyInLane ? match.enemy : match.player) {
        group = test::buildGroup(g.world, startRed, test::plainObstacle(g.world), nullptr);
        test::box(g.world, "Stopper", "Untagged", {0.0f, 0.9f, 4.5f + stopperDepth / 2.0f},
                  {3.0f, 2.0f, stopperDepth}, true, [&](GameObject& o) {
                      stopper = &o.addComponent<PlayerStoperWhenRed>();
                      stopper->obstacleSystem = *group.system;
                  });
        test::box(g.world, "Target", "Target", {4.0f, 0.9f, 3.0f}, {0.5f, 0.5f, 0.2f}, false,
                  [&](GameObject& o) { o.addComponent<Target>().obstacleSystem = *group.system; });
        g.frames(1);
        match.ui->StartGame();
        g.audio.clear();
    }
    float z() const { return runner.position().z; }
};

// Either runner is held alike; only the player's runner hits the door with a sound.
TEST(Stopper, RedStopperHoldsARunnerUntilABallHitsTheTarget) {
    for (bool enemy : {false, true}) {
        SCOPED_TRACE(enemy ? "opponent" : "player");
        const int doorSounds = enemy ? 0 : 1;
        LogCapture log;
        StopperTrack t(true, 1.0f, enemy);
        t.g.seconds(6.0f);
        const float held = t.z();
        EXPECT_NEAR(held, 4.2f, 0.25f);  // the box's front reached the stopper's face
        EXPECT_NEAR(t.stopper->posOfFirstHit.z, held, 1e-4f);
        EXPECT_EQ(t.stopper->currentChar.get(), t.runner.player);
        EXPECT_EQ(t.g.audio.plays("Door"), doorSounds);
        t.g.seconds(2.0f);
        EXPECT_FLOAT_EQ(t.z(), held);

        test::flyingBall(t.g.world, "Ball", {4.0f, 0.9f, 1.0f}, {0.0f, 0.0f, 20.0f});
        t.g.seconds(0.5f);
        EXPECT_FALSE(t.group.system->GetIsCurrentlyRed());
        t.g.seconds(2.0f);
        EXPECT_GT(t.z(), held + 3.0f);
        EXPECT_FALSE(t.stopper->currentChar);
        EXPECT_TRUE(log.contains("...Exit....0"));
        EXPECT_EQ(t.g.audio.plays("Door"), doorSounds);
    }
}

// Green lets a runner in without a sound; turning red while it is inside snaps it back to
// the depth where it entered, with the door sound once.
TEST(Stopper, TurningRedWithTheRunnerInsideSnapsItBackToItsEntryDepth) {
    StopperTrack t(false, 6.0f);
    t.g.seconds(3.0f);
    const float entry = t.stopper->posOfFirstHit.z;
    EXPECT_GT(t.z(), entry + 0.5f);
    EXPECT_EQ(t.g.audio.plays("Door"), 0);
    EXPECT_FALSE(t.stopper->currentChar);

    t.group.system->ChangeState();
    t.g.frames(3);
    EXPECT_FLOAT_EQ(t.z(), entry);
    t.g.seconds(1.0f);
    EXPECT_FLOAT_EQ(t.z(), entry);
    EXPECT_EQ(t.g.audio.plays("Door"), 1);
}

}  // namespace
}  // namespace bl
