// Forward running, the lane glide, speed pads' increments, the red hold and the follow object.
#include <gtest/gtest.h>

#include <cmath>

#include "game/obstacles/obstacle.h"
#include "game/obstacles/obstacle_system.h"
#include "tests/support/runner_world.h"

namespace bl::test {
namespace {

// Checks how the runner's position is made up frame by frame: depth grows with the speed, while
// the sideways place follows startPos.x, which lane steps and centring glide. Fields are set
// directly on the player in place of swipes and triggers, then a known number of frames is played
// and the result compared with the computed one. Tests that set run flags such as IS_Center or
// isGameOver for the run do so after start(), because enabling the player clears them. The last
// tests cover a stopped runner and one held by a red group.
constexpr float kFrame60 = 1.0f / 60.0f;

struct GlideCase {
    const char* name;
    float startX;
    float dt;
    int frames;
    int side;  // S_POS
    // A step needs stepping and the direction flag that matches side; centre works without them
    // and wins over them.
    bool left, right, stepping, centre;
    float expectedX;
    float tolerance;
};

class LaneGlide : public ::testing::TestWithParam<GlideCase> {};

TEST_P(LaneGlide, MovesStartXTowardTheChosenLaneOnly) {
    const GlideCase& c = GetParam();
    RunnerWorld g;
    RunnerRig r = buildRunner(g.world, {.position = {c.startX, 0.0f, 0.0f}});
    r.start();
    Player& p = *r.player;
    // Set after start(), which would clear IS_Center. The lane step fields would survive it.
    p.S_POS = c.side;
    p.LEFT_Swipe = c.left;
    p.Right_Swipe = c.right;
    p.Swipe_Step = c.stepping;
    p.IS_Center = c.centre;
    g.frames(c.frames, c.dt);
    EXPECT_NEAR(r.position().x, c.expectedX, c.tolerance);
    // The glide is kept in startPos.x, and the object must show the same value after each run of
    // frames.
    EXPECT_FLOAT_EQ(p.startPos.x, r.position().x);
    // Depth depends on speed and time alone, so gliding sideways must not slow the run.
    EXPECT_NEAR(r.position().z, p.initialSpeed * c.dt * static_cast<float>(c.frames), 1e-4f);
}

// At 60 frames a second each frame covers a third of what is left, so a 0.15 s step (nine
// frames) stops (2/3)^9, about 2.6 %, short of the lane.
const float kNineFramesLeft = -1.0f + std::pow(2.0f / 3.0f, 9.0f);

// A third per 1/60 s is a rate of 20 a second, so a 0.05 s frame covers 20 x 0.05 = 1, the whole
// way, and lands exactly on the lane. From x = 1 to -1, 30 frames leave 2 x (2/3)^30, about
// 0.00001, well within the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Runner, LaneGlide,
    ::testing::Values(GlideCase{"off_lane_start_is_kept", 0.4f, kFrame60, 30, 0, false, false,
                                false, false, 0.4f, 1e-6f},
                      GlideCase{"left_step_nine_frames", 0.0f, kFrame60, 9, -1, true, false, true,
                                false, kNineFramesLeft, 1e-4f},
                      GlideCase{"left_step_from_right_skips_centre", 1.0f, kFrame60, 30, -1, true,
                                false, true, false, -1.0f, 1e-4f},
                      GlideCase{"slow_frames_jump_to_the_lane", 0.0f, 0.05f, 1, 1, false, true,
                                true, false, 1.0f, 0.0f},
                      GlideCase{"direction_flag_must_match_side", 0.0f, kFrame60, 9, 1, true, false,
                                true, false, 0.0f, 0.0f},
                      GlideCase{"flags_without_a_step_do_nothing", 0.0f, kFrame60, 9, -1, true,
                                false, false, false, 0.0f, 0.0f},
                      GlideCase{"centring_lands_in_one_slow_frame", 1.0f, 0.1f, 1, 0, false, false,
                                false, true, 0.0f, 0.0f},
                      GlideCase{"centring_overrides_a_step", 1.0f, 0.1f, 1, -1, true, false, true,
                                true, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Runner, SpeedIncrementIsAShareOfInitialSpeedAndLeavingRestoresIt) {
    RunnerWorld g;
    RunnerRig r = buildRunner(g.world, {.initialSpeed = 4.0f});
    r.start();
    // 30 % off 4 is 2.8 units a second, so 60 frames end at z = 2.8.
    r.player->SetIncrementOfSpeedAsPercentage(-30.0f);
    g.frames(60);
    EXPECT_NEAR(r.position().z, 2.8f, 1e-3f);
    // The percentage replaces the last one and does not add to it: back at 4 a second, another 60
    // frames give 2.8 + 4 = 6.8.
    r.player->SetIncrementOfSpeedAsPercentage(0.0f);
    g.frames(60);
    EXPECT_NEAR(r.position().z, 6.8f, 1e-3f);
}

TEST(Runner, EnablingResetsTheRunButKeepsLaneStepState) {
    RunnerWorld g;
    RunnerRig r = buildRunner(g.world, {.position = {0.5f, 0.0f, 3.0f}});
    Player& p = *r.player;
    // Everything is dirtied before start(), since it is the enabling inside it that must clean up.
    p.isGameOver = p.isWin = p.IS_Center = p.IS_Obstacle = p.IS_AIM = true;
    p.incrementOfSpeed = 7.0f;
    p.S_POS = 1;
    p.Swipe_Step = true;
    r.start();
    EXPECT_FALSE(p.isGameOver || p.isWin || p.IS_Center || p.IS_Obstacle || p.IS_AIM ||
                 p.IS_DEAD_ANIM);
    EXPECT_EQ(p.incrementOfSpeed, 0.0f);
    EXPECT_EQ(p.speed, p.initialSpeed);
    // Read from the transform on enabling, so the run begins where the object was placed.
    EXPECT_EQ(p.startPos, (Vector3{0.5f, 0.0f, 3.0f}));
    // A lane step in progress is not part of the reset.
    EXPECT_EQ(p.S_POS, 1);
    EXPECT_TRUE(p.Swipe_Step);
    EXPECT_EQ(r.skin->currentClip(), "idel");
}

TEST(Runner, StoppedRunnerIgnoresItsFieldsButItsFollowObjectStillTracks) {
    RunnerWorld g;
    RunnerRig r = buildRunner(g.world);
    GameObject& follow = g.world.createObject("Follow");
    follow.transform().setPosition({3.0f, 9.0f, -5.0f});
    r.player->Follow_POS = follow;
    r.start();
    g.frames(10);
    Player& p = *r.player;
    p.isGameOver = true;
    // This and the left step below would each move a running runner, so standing still shows that
    // isGameOver blocks both.
    p.SetIncrementOfSpeedAsPercentage(50.0f);
    p.S_POS = -1;
    p.LEFT_Swipe = p.Swipe_Step = true;
    const Vector3 stoppedAt = r.position();
    g.frames(30);
    EXPECT_EQ(r.position(), stoppedAt);
    // Moved by hand, as the stopped runner no longer moves itself. The follow object keeps its own
    // x of 3 and takes y and z from the runner.
    r.object->transform().setPosition({0.0f, 1.5f, 20.0f});
    g.frames(1);
    EXPECT_EQ(follow.transform().position(), (Vector3{3.0f, 1.5f, 20.0f}));
}

// A red group holds the runner where it met the stopper; a lane step made meanwhile still
// glides the remembered x, so the runner jumps there in the frame the group turns green.
TEST(Runner, RedHoldStandsStillThenReleasesToTheGlidedLane) {
    RunnerWorld g;
    GameObject& group = g.world.createObject("Group", nullptr, false);
    Obstacle& obstacle = group.addComponent<Obstacle>();
    ObstacleSystem& system = group.addComponent<ObstacleSystem>();
    system.isCurrentlyRed = true;
    system.obstacle = obstacle;
    g.world.bringToLife(group);

    RunnerRig r = buildRunner(g.world, {.position = {1.0f, 0.0f, 0.0f}});
    r.start();
    g.frames(30);
    Player& p = *r.player;
    const Vector3 held = r.position();
    // The stop depth is where the runner already stands, so the hold begins at once.
    p.SetCurrentObstacleSystemAndZPos(&system, held.z);

    p.S_POS = -1;
    p.LEFT_Swipe = p.Swipe_Step = true;
    g.frames(9);
    EXPECT_EQ(r.position(), held);
    EXPECT_EQ(r.skin->currentClip(), "idel");
    // Ending the step freezes the remembered x after nine frames of glide, so the 30 frames that
    // follow do not change the expected value.
    p.LEFT_Swipe = p.Swipe_Step = false;
    g.frames(30);
    EXPECT_EQ(r.position(), held);

    system.ChangeState();  // a hit on its target turns the group green
    g.frames(1);
    // The step covers two units, from 1 to -1, and nine frames leave 2 x (2/3)^9 = 0.052 of them:
    // x is about -0.948.
    const float glided = -1.0f + 2.0f * std::pow(2.0f / 3.0f, 9.0f);
    EXPECT_NEAR(r.position().x, glided, 1e-4f);
    // One frame's worth of running: the 39 frames spent waiting must not be made up in a leap
    // forward.
    EXPECT_NEAR(r.position().z, held.z + p.initialSpeed * kFrame60, 1e-4f);
    EXPECT_EQ(r.skin->currentClip(), "run_aim");
}

}  // namespace
}  // namespace bl::test
