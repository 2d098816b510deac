#include "game/obstacles/accelarator.h"

#include <gtest/gtest.h>

#include "tests/support/race_groups.h"
#include "tests/support/race_match.h"
#include "tests/support/race_world.h"

namespace bl {
namespace {

// A long pad from z = 3 to z = 13 on the track both runners use; the runners start side by
// side, so each test picks which of them is measured.
struct PadTrack {
    test::RaceWorld g;
    test::MatchRig match{
        g.world, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, test::kinematicRunnerParts};
    test::GroupRig group;
    Accelarator* pad = nullptr;

    explicit PadTrack(bool red) {
        test::box(g.world, "Pad", "Untagged", {0.5f, 0.0f, 8.0f}, {3.0f, 1.0f, 10.0f}, true,
                  [&](GameObject& o) {
                      pad = &o.addComponent<Accelarator>();
                      group = test::buildGroup(g.world, red, *pad, nullptr);
                      pad->obstacleSystem = *group.system;
                  });
        g.frames(1);
        match.ui->StartGame();
    }
    // Forward speed of a runner over the next second.
    float speedOver1s(test::RunnerRig& r) {
        const float z0 = r.position().z;
        g.seconds(1.0f);
        return r.position().z - z0;
    }
};

TEST(SpeedPad, GreenGivesOneThirtyPercentRedSeventyAndLeavingRestoresFull) {
    struct Case {
        bool red;
        bool enemy;
        float onPad;
    };
    const Case cases[] = {
        {false, false, 2.6f}, {true, false, 1.4f}, {false, true, 2.6f}, {true, true, 1.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "red " << c.red << " enemy " << c.enemy);
        PadTrack t(c.red);
        test::RunnerRig& r = c.enemy ? t.match.enemy : t.match.player;
        t.g.seconds(2.0f);  // well onto the pad
        EXPECT_NEAR(t.speedOver1s(r), c.onPad, 0.05f);
        t.g.seconds(9.0f);  // off the far end
        ASSERT_GT(r.position().z, 14.0f);
        EXPECT_NEAR(t.speedOver1s(r), 2.0f, 0.02f);
        EXPECT_EQ(r.player->incrementOfSpeed, 0.0f);
    }
}

TEST(SpeedPad, FlippingTheGroupUnderARunnerChangesItsSpeedOnTheNextStep) {
    PadTrack t(false);
    t.g.seconds(2.5f);
    EXPECT_FLOAT_EQ(t.match.player.player->incrementOfSpeed, 0.6f);
    t.group.system->ChangeState();
    t.g.frames(3);
    EXPECT_FLOAT_EQ(t.match.player.player->incrementOfSpeed, -0.6f);
    EXPECT_NEAR(t.speedOver1s(t.match.player), 1.4f, 0.05f);
}

}  // namespace
}  // namespace bl
