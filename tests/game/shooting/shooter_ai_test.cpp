// The opponent's shooter in a small lane scene: a trigger volume ahead of the opponent runner
// sees a target beside an obstacle group. A left-side shooter throws at red groups, a right-side
// one at green; the thrown ball flies under real physics, hits the target and flips the group,
// after which the shooter leaves it alone.
#include "game/shooting/shooter_ai.h"

#include <gtest/gtest.h>

#include <string>

#include "game/obstacles/obstacle_system.h"
#include "game/runner/player.h"
#include "game/shooting/ball.h"
#include "platform/core/scene.h"
#include "tests/support/shooting_world.h"

namespace bl::test {
namespace {

std::string laneScene(bool leftSide, bool groupRed) {
    std::string s = R"({ "scene": "Lane", "objects": [
  { "name": "Track", "transform": { "position": [0, -0.5, 50] },
    "components": [ { "type": "BoxCollider", "size": [6, 1, 120] } ] },
  { "id": "enemy", "name": "Enemy", "tag": "Enemy", "transform": { "position": [1, 0.81, 0] },
    "components": [
      { "type": "Rigidbody", "constraints": ["FreezeRotation"] },
      { "type": "CapsuleCollider", "radius": 0.3, "height": 1.6 },
      { "type": "Animator" },
      { "type": "Player", "enabled": false, "IS_Main_Player": false, "initialSpeed": 0,
        "ballReadyDelay": 1, "ballPrefab": "Thrown", "positionOfBall": { "ref": "hand" },
        "animator": { "ref": "enemy", "component": "Animator" } } ],
    "children": [
      { "id": "hand", "name": "Hand", "transform": { "position": [0, 1.2, 0.6] } },
      { "name": "Sight", "components": [
          { "type": "BoxCollider", "isTrigger": true, "size": [6, 4, 10], "center": [0, 1, 6] },
          { "type": "ShooterAI", "isLeftSide": LEFT,
            "player": { "ref": "enemy", "component": "Player" }, "ballStarPos": { "ref": "hand" } } ] } ] },
  { "id": "group", "name": "Group",
    "components": [ { "type": "Obstacle" },
      { "type": "ObstacleSystem", "isCurrentlyRed": RED,
        "obstacle": { "ref": "group", "component": "Obstacle" } } ] },
  { "name": "Target", "tag": "Target", "transform": { "position": [0, 2, 6] },
    "components": [ { "type": "BoxCollider", "size": [1, 1, 0.2] },
      { "type": "Target", "obstacleSystem": { "ref": "group", "component": "ObstacleSystem" } } ] } ] })";
    s.replace(s.find("LEFT"), 4, leftSide ? "true" : "false");
    s.replace(s.find("RED"), 3, groupRed ? "true" : "false");
    return s;
}

const char* kThrown = R"({ "name": "Thrown", "tag": "EnemyBall",
  "components": [ { "type": "Rigidbody", "mass": 1 }, { "type": "SphereCollider", "radius": 0.1 },
                  { "type": "EnemyBall" } ] })";

struct ShooterCase {
    const char* name;
    bool leftSide;
    bool groupRed;
    bool throws;
};

class Shooter : public ::testing::TestWithParam<ShooterCase> {};

TEST_P(Shooter, ThrowsOnlyAtItsColourAndTheBallFlipsTheGroup) {
    const ShooterCase& c = GetParam();
    ShootingWorld g;
    ASSERT_TRUE(g.load("Lane", {{"scenes/Lane.json", laneScene(c.leftSide, c.groupRed)},
                                {"prefabs/Thrown.json", kThrown}}));
    Player* runner = ShootingWorld::find<Player>("Enemy");
    ShooterAI* shooter = ShootingWorld::find<ShooterAI>("Sight");
    ObstacleSystem* group = ShootingWorld::find<ObstacleSystem>("Group");
    ASSERT_TRUE(runner && shooter && group);

    g.seconds(0.5f);  // the group has settled on its scene colour; the runner holds no ball yet
    EXPECT_TRUE(FindObjectsOfType<EnemyBall>().empty()) << "no ball, no throw";
    ASSERT_TRUE(shooter->tempTarget) << "the target is in sight";
    EXPECT_EQ(shooter->tempTarget->gameObject().name, "Target");

    runner->setEnabled(true);
    g.seconds(0.5f);
    // The target stays in sight every step, but one carried ball makes one throw.
    EXPECT_EQ(FindObjectsOfType<EnemyBall>().size(), c.throws ? 1u : 0u);
    EXPECT_EQ(runner->GetHaveBallNow(), !c.throws);

    g.seconds(2.0f);
    EXPECT_EQ(group->GetIsCurrentlyRed(), c.throws ? !c.groupRed : c.groupRed)
        << "a thrown ball reaches the target";
    EXPECT_TRUE(runner->GetHaveBallNow()) << "reloaded";
    EXPECT_EQ(FindObjectsOfType<EnemyBall>().size(), c.throws ? 1u : 0u)
        << "once the group has flipped the shooter leaves it alone";
}

INSTANTIATE_TEST_SUITE_P(Sides, Shooter,
                         ::testing::Values(ShooterCase{"LeftAtRed", true, true, true},
                                           ShooterCase{"LeftIgnoresGreen", true, false, false},
                                           ShooterCase{"RightAtGreen", false, false, true},
                                           ShooterCase{"RightIgnoresRed", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShooterThrow, ReachesTheTargetsSpotAfterTheFlightTime) {
    ShootingWorld g;
    ASSERT_TRUE(g.load(
        "Lane", {{"scenes/Lane.json", laneScene(true, true)}, {"prefabs/Thrown.json", kThrown}}));
    Player* runner = ShootingWorld::find<Player>("Enemy");
    ShooterAI* shooter = ShootingWorld::find<ShooterAI>("Sight");
    ASSERT_TRUE(runner && shooter);
    // Aimed by hand at a point in open air, so nothing stops the ball on the way.
    shooter->setEnabled(false);
    runner->setEnabled(true);
    g.frames(1);
    const Vector3 aim = shooter->ballStarPos->position() + Vector3{-2.0f, 0.5f, 4.0f};
    shooter->ProcessShoot(aim);
    ASSERT_EQ(FindObjectsOfType<EnemyBall>().size(), 1u);
    Ref<GameObject> ball = FindObjectsOfType<EnemyBall>().front()->gameObject();
    g.frames(36, 0.02f);  // 0.72 s
    ASSERT_TRUE(ball);
    const Vector3 at = ball->transform().position();
    EXPECT_NEAR(at.x, aim.x, 0.05f);
    EXPECT_NEAR(at.z, aim.z, 0.05f);
    EXPECT_NEAR(at.y, aim.y - 0.19f, 0.1f) << "a little below the aim";
}

}  // namespace
}  // namespace bl::test
