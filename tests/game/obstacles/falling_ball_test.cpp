// A falling ball hangs over its lane until a runner comes near, then drops onto the lane: a
// runner that stays in that lane runs into it and dies; one in another lane sets nothing off.
#include <gtest/gtest.h>

#include "game/common/vocabulary.h"
#include "game/obstacles/falling_ball_trigger.h"
#include "tests/support/race_match.h"
#include "tests/support/race_world.h"

namespace bl {
namespace {

// A runner of this test: a body that physics lets run into the ball, moved by the runner itself.
void dynamicRunnerParts(GameObject& o) {
    auto& body = o.addComponent<Rigidbody>();
    body.useGravity = false;
    body.constraints = RigidbodyConstraints::FreezeRotation;
    o.addComponent<BoxCollider>().setSize({0.6f, 1.8f, 0.6f});
}

TEST(FallingBall, HangsUntilARunnerComesNearThenDropsOnItsLane) {
    for (float lane : {0.0f, 3.0f}) {
        SCOPED_TRACE(lane == 0.0f ? "runner in the ball's lane" : "runner in another lane");
        test::RaceWorld g;
        test::MatchRig match(g.world, {lane, 0.9f, 0.0f}, {20.0f, 0.9f, 0.0f}, dynamicRunnerParts);
        test::box(g.world, "Ground", "Untagged", {0.0f, -0.5f, 10.0f}, {10.0f, 1.0f, 30.0f}, false);
        GameObject& ball = g.world.createObject("Falling_Ball", nullptr, false);
        ball.tag = std::string(tags::FallingBalls);
        ball.transform().setPosition({0.0f, 2.5f, 8.0f});
        auto& body = ball.addComponent<Rigidbody>();
        body.isKinematic = true;
        body.useGravity = false;
        body.mass = 2.0f;
        ball.addComponent<SphereCollider>().setRadius(0.4f);
        ball.addComponent<Falling_Ball_Trigger>().ball = body;
        GameObject& zone = g.world.createObject("Drop_Zone", &ball.transform(), false);
        zone.transform().setPosition({0.0f, 1.5f, 5.6f});
        auto& volume = zone.addComponent<BoxCollider>();
        volume.setTrigger(true);
        volume.setSize({0.9f, 2.0f, 1.6f});
        g.world.bringToLife(ball);
        g.frames(1);
        match.ui->StartGame();

        g.seconds(1.0f);
        EXPECT_NEAR(ball.transform().position().y, 2.5f, 1e-4f) << "nobody near yet";
        bool died = false;
        for (int f = 0; f < 60 * 5; ++f) {
            g.frames(1);
            died = died || match.player.player->IS_DEAD_ANIM;
        }
        if (lane == 0.0f) {
            EXPECT_LT(ball.transform().position().y, 0.6f) << "it lies on the track";
            EXPECT_TRUE(died);
        } else {
            EXPECT_NEAR(ball.transform().position().y, 2.5f, 1e-4f);
            EXPECT_FALSE(died);
        }
    }
}

}  // namespace
}  // namespace bl
