// Balls in flight: the lifetime timer, what a contact does to a plain ball and to the
// opponent's ball, and the rigid-body reference that is only filled in before the first frame.
#include "game/shooting/ball.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/time.h"
#include "runtime/core/log.h"
#include "tests/support/race_world.h"

namespace bl::test {
namespace {

constexpr float kSpeed = 10.0f;
constexpr float kFrame = 1.0f / 60.0f;

// A weightless ball of `tag` at (0, 1, 0) carrying `B`, past its set-up.
template <class B>
B& liveBall(RaceWorld& g, const std::string& tag, Vector3 at = {0.0f, 1.0f, 0.0f}) {
    GameObject& o = g.world.createObject(tag, nullptr, false);
    o.tag = tag;
    o.transform().setPosition(at);
    Rigidbody& body = o.addComponent<Rigidbody>();
    body.useGravity = false;
    body.mass = 0.2f;
    o.addComponent<SphereCollider>().setRadius(0.1f);
    B& ball = o.addComponent<B>();
    g.world.bringToLife(o);
    g.frames(1);
    return ball;
}

// Runs until the object is gone; the game time it went, or a negative number if it outlived
// `limit` seconds.
float vanishTime(GameWorld& g, const Ref<GameObject>& object, float limit) {
    while (Time::time() < limit) {
        g.frames(1);
        if (!object) return Time::time();
    }
    return -1.0f;
}

struct ContactCase {
    const char* name;
    const char* tag;  // of the block the ball flies into
    float hitAt;      // seconds after launch
    bool stops;
    float vanishAt;  // seconds after launch
};

class BallContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(BallContact, StopsOrNotAndVanishesWhenItsTimerRunsOut) {
    const ContactCase& c = GetParam();
    RaceWorld g;
    Ball& ball = liveBall<Ball>(g, "Ball");
    // The block's near face is where the ball's surface gets to at `hitAt`.
    box(g.world, "Block", c.tag, {0.0f, 1.0f, kSpeed * c.hitAt + 0.1f + 0.25f}, {4.0f, 4.0f, 0.5f},
        false);
    const float launchedAt = Time::time();
    ball.rigidbody->setVelocity({0.0f, 0.0f, kSpeed});
    ball.StartDieCoroutine();
    Ref<GameObject> object = ball.gameObject();

    g.seconds(c.hitAt + 0.1f);
    ASSERT_TRUE(object);
    Rigidbody& body = *object->getComponent<Rigidbody>();
    EXPECT_EQ(body.isKinematic, c.stops);
    EXPECT_EQ(body.detectCollisions, !c.stops);
    const Vector3 after = object->transform().position();
    g.seconds(0.2f);
    ASSERT_TRUE(object);
    if (c.stops) {
        EXPECT_EQ(object->transform().position(), after) << "stopped dead";
    }

    const float gone = vanishTime(g, object, launchedAt + 8.0f);
    ASSERT_GT(gone, 0.0f) << "never removed";
    EXPECT_GE(gone - launchedAt, c.vanishAt - 1e-4f);
    EXPECT_LE(gone - launchedAt, c.vanishAt + 2.0f * kFrame + 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, BallContact,
    ::testing::Values(ContactCase{"Wall", "Untagged", 1.0f, true, 5.0f},
                      ContactCase{"OwnRunnerIgnored", "Player", 1.0f, false, 5.0f},
                      ContactCase{"EffectIgnored", "Particle", 1.0f, false, 5.0f},
                      ContactCase{"OpponentEarly", "Enemy", 1.0f, true, 3.0f},
                      ContactCase{"OpponentLate", "Enemy", 4.0f, true, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BallsMeeting, EachMarksTheHitButOnlyThePlainBallStops) {
    RaceWorld g;
    LogCapture log;
    Ball& plain = liveBall<Ball>(g, "Ball", {0.0f, 1.0f, 3.0f});
    EnemyBall& enemy = liveBall<EnemyBall>(g, "EnemyBall");
    enemy.gameObject().getComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, kSpeed});
    g.seconds(0.8f);

    EXPECT_TRUE(plain.GetGotHitByEnemyBall());
    EXPECT_TRUE(plain.rigidbody->isKinematic);
    EXPECT_TRUE(log.contains("hit enemu ball"));
    EXPECT_TRUE(enemy.GetGotHitByEnemyBall());
    EXPECT_TRUE(log.contains("...hit player ball."));
    const Rigidbody& enemyBody = *enemy.gameObject().getComponent<Rigidbody>();
    EXPECT_FALSE(enemyBody.isKinematic) << "the opponent's ball keeps moving under physics";
    EXPECT_GT(enemy.transform().position().z, 3.5f) << "and flies on past the stopped ball";
}

TEST(BallSetUp, TheBodyIsOnlyReachedFromTheFirstFrameAndNeverByAnOpponentBall) {
    RaceWorld g;
    GameObject& o = g.world.createObject("Ball", nullptr, false);
    Rigidbody& body = o.addComponent<Rigidbody>();
    body.constraints = RigidbodyConstraints::FreezePositionY;
    o.addComponent<SphereCollider>();
    Ball& ball = o.addComponent<Ball>();
    EnemyBall& other = o.addComponent<EnemyBall>();
    g.world.bringToLife(o);

    ball.UnfreezePosition();
    ball.KinematicPosition();
    EXPECT_EQ(body.constraints, RigidbodyConstraints::FreezePositionY)
        << "fired in the frame it appeared";
    EXPECT_FALSE(body.isKinematic);

    g.frames(1);
    other.UnfreezePosition();
    other.KinematicPosition();
    EXPECT_FALSE(other.rigidbody);
    EXPECT_EQ(body.constraints, RigidbodyConstraints::FreezePositionY);
    EXPECT_FALSE(body.isKinematic);
    ball.UnfreezePosition();
    EXPECT_EQ(body.constraints, RigidbodyConstraints::None);
}

}  // namespace
}  // namespace bl::test
