// The camera follower's smoothing and its fixed centre line.
#include "game/runner/camera_follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/game_world.h"

namespace bl::test {
namespace {

// Builds a target and a camera that follows it, then moves the target and reads where the camera
// goes in each frame. The camera object is created inactive so that its position and both
// references are set before the follower wakes up. The offset is taken from that starting pose,
// with the target at the origin, and one frame is run before a test begins.
struct FollowRig {
    GameWorld g;
    GameObject* target = nullptr;
    GameObject* camera = nullptr;
    camerafollow* follow = nullptr;

    FollowRig() {
        target = &g.world.createObject("Target");
        camera = &g.world.createObject("Camera", nullptr, false);
        camera->transform().setPosition({0.0f, 5.0f, -8.0f});
        follow = &camera->addComponent<camerafollow>();
        follow->Target = target->transform();
        follow->camTransform = camera->transform();
        g.world.bringToLife(*camera);
        g.frames(1);
    }
    Vector3 cam() const { return camera->transform().position(); }
};

TEST(CameraFollow, EasesAfterAJumpWithoutOvershoot) {
    FollowRig r;
    ASSERT_EQ(r.follow->Offset, (Vector3{0.0f, 5.0f, -8.0f}));
    r.target->transform().setPosition({0.0f, 0.0f, 10.0f});
    // The target's z of 10 plus the offset of -8 gives the resting place, so the camera has 10
    // units to cover from -8.
    const float goal = 2.0f;
    std::vector<float> zs;
    for (int i = 0; i < 120; ++i) {
        r.g.frames(1);
        zs.push_back(r.cam().z);
    }
    EXPECT_LT(zs.front(), -6.0f) << "the first frame only starts the move";
    for (std::size_t i = 1; i < zs.size(); ++i) {
        EXPECT_GE(zs[i], zs[i - 1]) << "frame " << i;
        EXPECT_LE(zs[i], goal) << "frame " << i;
    }
    // Four smoothing times leave well under one percent of a critically damped move.
    EXPECT_NEAR(zs[71], goal, 0.05f);
    EXPECT_NEAR(r.cam().y, 5.0f, 1e-4f);
}

TEST(CameraFollow, LaneChangesNeverMoveTheCameraSideways) {
    FollowRig r;
    r.camera->transform().setPosition({0.7f, 5.0f, -8.0f});
    for (int i = 0; i <= 60; ++i) {
        r.target->transform().setPosition(
            {-1.0f + 2.0f * static_cast<float>(i) / 60.0f, 0.0f, 0.1f * i});
        r.g.frames(1);
        ASSERT_EQ(r.cam().x, 0.0f) << "frame " << i;
    }
}

// An upright phone opens the view until it is as wide as asked; a wide window keeps the
// scene's own view, and nothing opens past 100 degrees.
TEST(CameraFollow, ANarrowScreenOpensTheViewToTheWidthAskedFor) {
    struct Case {
        float own, width, aspect, want;
    };
    const Case cases[] = {
        {60.0f, 50.0f, 9.0f / 16.0f, 79.3f},  // portrait phone: wider than 60
        {60.0f, 50.0f, 16.0f / 9.0f, 60.0f},  // landscape already sees 91 across
        {60.0f, 0.0f, 9.0f / 16.0f, 60.0f},   // nothing asked
        {60.0f, 50.0f, 0.0f, 60.0f},          // no screen yet
        {60.0f, 170.0f, 0.5f, 100.0f},        // capped
        {110.0f, 50.0f, 0.5f, 110.0f},        // the scene's own view wins when wider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        const float v = camerafollow::viewAngleFor(c.own, c.width, c.aspect);
        EXPECT_NEAR(v, c.want, 0.1f);
        if (c.want < 100.0f && c.want > c.own) {
            const float across =
                2.0f * std::atan(std::tan(v * 0.5f * Mathf::Deg2Rad) * c.aspect) * Mathf::Rad2Deg;
            EXPECT_NEAR(across, c.width, 0.1f);
        }
    }
}

}  // namespace
}  // namespace bl::test
