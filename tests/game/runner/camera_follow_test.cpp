// The camera follower's smoothing and its fixed centre line.
#include "game/runner/camera_follow.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/game_world.h"

namespace bl::test {
namespace {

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

}  // namespace
}  // namespace bl::test
