// The opponent's carried ball, from a small scene file: made when the runner starts, carried
// at its hand, thrown with an impulse or a force, reloaded after the delay.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/runner/player.h"
#include "game/shooting/ball.h"
#include "platform/core/scene.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/runner_world.h"

namespace bl::test {
namespace {

// The track's box is 1 high and centred at y = -0.5, so its top is at 0, and it reaches from z =
// -10 to 190. A capsule 1.6 high centred at y = 0.81 starts 0.01 above it. The runner is disabled
// in the file, so each test begins when the fixture enables it.
const char* kRace = R"({ "scene": "Race", "objects": [
  { "name": "Track", "transform": { "position": [0, -0.5, 90] },
    "components": [ { "type": "BoxCollider", "size": [6, 1, 200] } ] },
  { "id": "enemy", "name": "Enemy", "tag": "Enemy", "transform": { "position": [1, 0.81, 0] },
    "components": [
      { "type": "Rigidbody", "constraints": ["FreezeRotation"] },
      { "type": "CapsuleCollider", "radius": 0.3, "height": 1.6 },
      { "type": "Animator" },
      { "type": "Player", "enabled": false, "IS_Main_Player": false, "ballReadyDelay": 1,
        "ballPrefab": "CarriedBall", "positionOfBall": { "ref": "hand" },
        "animator": { "ref": "enemy", "component": "Animator" },
        "Player_Anim_Obj": { "ref": "skin", "component": "Animation" } } ],
    "children": [
      { "id": "hand", "name": "Hand", "transform": { "position": [0, 1.2, 0.6] } },
      { "id": "skin", "name": "Skin", "components": [
          { "type": "Animation", "clips": ["idel", "run_aim", "death", "dance_fail", "dance_win1", "dance_win2"] } ] } ] } ] })";

// The opponent's balls are tagged as its own, so the runner's contacts ignore them.
const char* kBall = R"({ "name": "CarriedBall", "tag": "EnemyBall",
  "components": [ { "type": "Rigidbody", "mass": 2, "useGravity": false },
                  { "type": "SphereCollider", "radius": 0.1 }, { "type": "Ball" } ] })";

// Loads the race scene from memory and enables the opponent, so every test begins with a runner
// that has just been given its ball.
class OpponentBall : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneSourceOpenResult opened =
            JsonSceneSource::fromFiles({{"scenes/build.json", R"({"scenes": ["Race"]})"},
                                        {"scenes/Race.json", kRace},
                                        {"prefabs/CarriedBall.json", kBall}});
        ASSERT_TRUE(loadJsonScene(g.world, std::move(opened), "Race", source));
        runner = FindGameObject("Enemy")->getComponent<Player>();
        hand = FindGameObject("Hand");
        ASSERT_TRUE(runner && hand);
        // Enabling the runner is what makes its first ball; the tests find it in hand without
        // running a frame first.
        runner->setEnabled(true);
    }
    // The source is uninstalled while the world still exists.
    void TearDown() override { source->uninstall(); }

    RunnerTrackWorld g;
    std::unique_ptr<JsonSceneSource> source;
    Player* runner = nullptr;
    GameObject* hand = nullptr;
};

TEST_F(OpponentBall, StartingMakesAHiddenBallThatTheHandCarries) {
    ASSERT_TRUE(runner->GetHaveBallNow());
    GameObject* ball = runner->currentBall.get();
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->activeSelf()) << "a carried ball is neither shown nor simulated";
    g.seconds(1.0f);
    EXPECT_EQ(ball->transform().position(), hand->transform().position());
    // The hand starts at z = 0.6, so passing 2.5 shows that the runner really moved and took the
    // ball along. Equal positions alone would also hold for a runner standing still.
    EXPECT_GT(ball->transform().position().z, 2.5f);
}

struct ThrowCase {
    const char* name;
    bool impulse;
    Vector3 expectedVelocity;  // of a mass-2 ball after one physics step
};

// OpponentBall is already a test fixture, so the parameter comes in through WithParamInterface
// instead of a second base derived from Test.
class ThrowMode : public OpponentBall, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowMode, ChangesTheBallsVelocityByTheVectorOverItsMass) {
    const ThrowCase& c = GetParam();
    g.frames(3);
    // The handle is copied first because throwing empties the runner's currentBall.
    Ref<GameObject> ball = runner->currentBall;
    runner->ThrowBall({0.0f, 2.0f, 8.0f}, c.impulse);
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_TRUE(runner->IS_AIM);
    EXPECT_FALSE(runner->GetHaveBallNow());
    EXPECT_FALSE(runner->currentBall);
    // The throw shows up in the velocity only after the physics has stepped. The ball has gravity
    // switched off, so y is changed by the throw alone.
    g.frames(2);  // at least one physics step
    const Vector3 v = ball->getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-3f);
    EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-3f);
}

// The vector (0, 2, 8) over mass 2 gives (0, 1, 4) as an impulse. As a force it acts for one step
// of 0.02 s, which leaves (0, 0.02, 0.08).
INSTANTIATE_TEST_SUITE_P(Runner, ThrowMode,
                         ::testing::Values(ThrowCase{"impulse", true, {0.0f, 1.0f, 4.0f}},
                                           ThrowCase{
                                               "force_for_one_step", false, {0.0f, 0.02f, 0.08f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The checks bracket each timer, counted from the throw: aiming ends between 0.45 and 0.55 s, the
// reload falls between 0.95 and 1.05 s, and the thrown ball is gone by 5.15 s.
TEST_F(OpponentBall, ReloadAimAndLifetimeRunOnTheirOwnTimers) {
    g.frames(3);
    Ref<GameObject> thrown = runner->currentBall;
    runner->ThrowBall({0.0f, 0.0f, 6.0f}, true);
    g.seconds(0.45f);
    EXPECT_TRUE(runner->IS_AIM);
    // If this throw counted, it would start a new aim at 0.45 s and IS_AIM would still be set at
    // the next check.
    runner->ThrowBall({0.0f, 0.0f, 6.0f}, true);  // nothing in hand: ignored
    g.seconds(0.1f);
    EXPECT_FALSE(runner->IS_AIM);
    g.seconds(0.4f);  // 0.95 s
    EXPECT_FALSE(runner->GetHaveBallNow());
    g.seconds(0.1f);
    ASSERT_TRUE(runner->GetHaveBallNow()) << "a new ball one reload after the throw";
    EXPECT_FALSE(runner->currentBall->activeSelf());
    // The handle turns false once its object is destroyed, so it can be tested without touching
    // the ball.
    EXPECT_TRUE(thrown) << "the thrown ball lives on";
    g.seconds(4.1f);  // 5.15 s after the throw
    EXPECT_FALSE(thrown) << "removed when its lifetime runs out";
}

TEST_F(OpponentBall, DeadRunnerKeepsItsBall) {
    g.frames(3);
    GameObject& hit = g.world.createObject("Hit");
    // The opponent is hit by the tag "Ball", while its own balls carry "EnemyBall". The contact is
    // passed in directly, so no real collision has to be staged.
    hit.tag = "Ball";
    Collision contact;
    contact.gameObject = &hit;
    runner->OnCollisionEnter(contact);
    ASSERT_TRUE(runner->IS_DEAD_ANIM);
    runner->ThrowBall({0.0f, 0.0f, 6.0f}, true);
    // The refused throw leaves everything as it was: the ball is still in hand and hidden, and no
    // aim begins.
    EXPECT_TRUE(runner->GetHaveBallNow());
    EXPECT_FALSE(runner->IS_AIM);
    EXPECT_FALSE(runner->currentBall->activeSelf());
}

// The components text is a JSON array placed into a one-object scene, and fault is a piece of the
// message expected back.
struct RefusalCase {
    const char* name;
    const char* components;
    const char* fault;
};

class RunnerSceneRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RunnerSceneRefusal, NamesTheFileAndTheMissingPiece) {
    const RefusalCase& c = GetParam();
    RunnerTrackWorld g;
    // The object's id is "o", so a case can refer to its own object, as the opponent does for its
    // animator.
    const std::string scene =
        std::string(R"({ "scene": "Bad", "objects": [ { "id": "o", "name": "O", "components": )") +
        c.components + " } ] }";
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles(
        {{"scenes/build.json", R"({"scenes": ["Bad"]})"}, {"scenes/Bad.json", scene}});
    // Opening the files succeeds even for a faulty scene; the missing piece is reported when the
    // scene is prepared.
    ASSERT_TRUE(opened.source) << opened.error;
    std::string error;
    EXPECT_EQ(opened.source->prepare("Bad", error), nullptr);
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    // The whole message has to fit on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Each case leaves out what its message names and supplies what would otherwise be reported
// instead. The first sets IS_Main_Player, so no ball is asked for; the second has its animator but
// leaves that flag out, so it counts as an opponent and needs a ball.
INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerSceneRefusal,
    ::testing::Values(
        RefusalCase{"runner_without_animator",
                    R"([ { "type": "Player", "IS_Main_Player": true } ])", "animator is required"},
        RefusalCase{"opponent_without_a_ball",
                    R"([ { "type": "Animator" },
                         { "type": "Player", "animator": { "ref": "o", "component": "Animator" } } ])",
                    "needs ballPrefab and positionOfBall"},
        RefusalCase{"swipes_without_a_runner", R"([ { "type": "SwipeInput" } ])",
                    "player_script is required"},
        RefusalCase{"camera_without_a_target",
                    R"([ { "type": "camerafollow", "camTransform": { "ref": "o" } } ])",
                    "Target is required"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bl::test
