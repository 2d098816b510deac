// Runners with real bodies on a real track: two runners racing, and a smasher setting one
// back to its restart point.
#include <gtest/gtest.h>

#include "game/obstacles/smasher.h"
#include "platform/physics.h"
#include "tests/support/runner_world.h"

namespace bl::test {
namespace {

// Runs bodied runners through the physics world, where gravity, the track and solid contacts act
// on them along with their own running. The first test compares two runners over four seconds, the
// second lets a runner meet a real smasher and follows the death to its end, and the last hands
// over hill contacts by hand and reads the body's velocity. Runners do not move off until start()
// is called. Tolerances are wider where the physics has a say, as in the standing height.
TEST(RunnerRace, TwoRunnersRunTheirOwnSpeedsInTheirOwnLanes) {
    RunnerTrackWorld g;
    buildTrack(g.world);
    RunnerRig player =
        buildBodiedRunner(g.world, {.position = {-1.0f, 0.81f, 0.0f}, .initialSpeed = 3.0f});
    RunnerRig enemy = buildBodiedRunner(g.world, {.name = "Enemy",
                                                  .tag = "Enemy",
                                                  .position = {0.4f, 0.81f, 0.0f},
                                                  .mainPlayer = false,
                                                  .initialSpeed = 2.5f});
    g.frames(10);
    EXPECT_NEAR(player.position().z, 0.0f, 1e-3f) << "a runner stands until the match starts it";
    player.start();
    enemy.start();
    g.seconds(4.0f);

    EXPECT_NEAR(player.position().z, 12.0f, 0.05f);
    EXPECT_NEAR(enemy.position().z, 10.0f, 0.05f);
    EXPECT_NEAR(player.position().x, -1.0f, 1e-4f);
    EXPECT_NEAR(enemy.position().x, 0.4f, 1e-4f) << "the opponent keeps its own sideways place";
    for (const RunnerRig* r : {&player, &enemy}) {
        EXPECT_NEAR(r->position().y, 0.8f, 0.05f)
            << "stands on the track, neither sinking nor lifting";
        EXPECT_EQ(r->skin->currentClip(), "run_aim");
    }
}

TEST(RunnerRace, SmasherSetsTheRunnerToItsRestartDepthForTheDeathThenItRunsOn) {
    RunnerTrackWorld g;
    buildTrack(g.world);
    GameObject& restart = g.world.createObject("AfterSmash");
    // x and y differ from the runner's on purpose: a restart that copied the whole position would
    // show in the x check below.
    restart.transform().setPosition({5.0f, 3.0f, 40.0f});
    GameObject& smasherObj = g.world.createObject("Smasher", nullptr, false);
    smasherObj.tag = "Smasher";
    smasherObj.transform().setPosition({0.0f, 1.0f, 36.0f});
    // The box spans x from -3 to 3 and its near face is at z = 35.5, so the runner coming from z =
    // 33 at x = 1 must run into it.
    smasherObj.addComponent<BoxCollider>().setSize({6.0f, 2.0f, 1.0f});
    smasherObj.addComponent<Smasher>().posOfAfterSmash = restart.transform();
    g.world.bringToLife(smasherObj);

    RunnerRig r = buildBodiedRunner(g.world, {.position = {1.0f, 0.81f, 33.0f}});
    r.start();
    int frames = 0;
    // Stops in the very frame of the death, before any slide, so the depth can be compared
    // exactly. The limit of 300 frames, five seconds, ends the loop if they never meet.
    while (!r.player->IS_DEAD_ANIM && frames < 300) {
        g.frames(1);
        ++frames;
    }
    ASSERT_TRUE(r.player->IS_DEAD_ANIM) << "the runner never met the smasher";
    EXPECT_EQ(r.position().z, 40.0f);
    EXPECT_NEAR(r.position().x, 1.0f, 1e-3f) << "only the depth comes from the restart point";
    // The impact's push-back slides the body a couple of centimetres before the track's
    // friction holds it.
    g.frames(10);
    // Measured again after the slide, so the wait below is held to a tighter tolerance than the
    // slide allows.
    const float standsAt = r.position().z;
    EXPECT_NEAR(standsAt, 40.0f, 0.05f);
    // With the ten frames above this is about 1.87 s after the death, still inside it; the next
    // 0.2 s carry the runner past its end.
    g.seconds(1.7f);
    EXPECT_NEAR(r.position().z, standsAt, 1e-3f);
    EXPECT_TRUE(r.player->IS_DEAD_ANIM);
    g.seconds(0.2f);
    EXPECT_FALSE(r.player->IS_DEAD_ANIM);
    g.seconds(0.5f);
    EXPECT_GT(r.position().z, 40.5f);
}

// The push is a force for one physics step: (0, 100, 1) x frame time x base speed.
TEST(RunnerRace, HillPushLiftsByTheBaseSpeedAloneForEachContactStep) {
    RunnerTrackWorld g;
    RunnerRig r =
        buildBodiedRunner(g.world, {.position = {0.0f, 5.0f, 0.0f}, .initialSpeed = 3.0f});
    Rigidbody& body = *r.object->getComponent<Rigidbody>();
    // Without gravity the upward velocity comes from the pushes alone.
    body.useGravity = false;
    r.start();
    // Doubles the running speed. A push scaled by the running speed would come out at twice
    // perStep.
    r.player->SetIncrementOfSpeedAsPercentage(100.0f);
    g.frames(5);
    GameObject& hill = g.world.createObject("Hill");
    hill.tag = "HillObstacle";
    Collision contact;
    contact.gameObject = &hill;
    r.player->OnCollisionEnter(contact);
    // Three frames are 0.05 s, enough for at least two physics steps of 0.02 s. A force that
    // stayed on would be counted more than once.
    g.frames(3);
    // 100 x 1/60 x 3 is a force of 5, and over a 0.02 s step it adds 0.1 to the velocity of a body
    // of mass 1.
    const float perStep = 100.0f * (1.0f / 60.0f) * 3.0f * 0.02f;
    EXPECT_NEAR(body.velocity().y, perStep, 1e-4f);
    // Staying in contact pushes again with the same strength, so the velocity goes from 0.1 to
    // 0.2.
    r.player->OnCollisionStay(contact);
    g.frames(3);
    EXPECT_NEAR(body.velocity().y, 2.0f * perStep, 1e-4f);
}

}  // namespace
}  // namespace bl::test
