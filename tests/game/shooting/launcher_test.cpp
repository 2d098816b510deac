// The player's launcher on a small range: the launch speed it keeps to, one ball per request,
// the hold while the runner is down or stopped, the aim pad under the pointer with the aim
// line it shows, a flight that follows the predicted path, and the turning gun part.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/common/keys.h"
#include "game/runner/player.h"
#include "game/shooting/ball.h"
#include "game/shooting/launcher_fps.h"
#include "platform/core/scene.h"
#include "platform/settings.h"
#include "tests/support/shooting_range.h"
#include "tests/support/shooting_world.h"
#include "tests/support/sound_rig.h"

namespace bl::test {
namespace {

// Drives the launcher through frames of a loaded range scene and checks what comes out: balls,
// sound, the aim line and the runner's flags. The fixture loads the scene and looks up the
// launcher, runner and muzzle; tests built on it set flags or pointer input, run frames, then read
// the result. A launch request takes effect during a later frame, so frames must run between the
// request and the checks on its ball. The label test at the end needs no scene.
constexpr float kStep = 0.02f;  // one frame of this length holds exactly one physics step

// Compares axis by axis, so the tolerance bounds each component and not the distance. Angles get
// no wrap at 360: 359.999 against 0 would fail.
void expectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class LauncherRange : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lookups below need the loaded scene. A fatal failure in SetUp also keeps the test
        // body from running.
        ASSERT_TRUE(g.load("Range", shootingRangeFiles()));
        sounds = std::make_unique<SoundRig>(g);
        Settings::SetInt(keys::PLAYER_SELECTED_BALL, 1);  // the gunfire clip of the chosen ball
        launcher = ShootingWorld::find<LauncherFPS>("Launcher");
        runner = ShootingWorld::find<Player>("Player");
        muzzle = FindGameObject("Muzzle");
        ASSERT_TRUE(launcher && runner && muzzle);
        ASSERT_TRUE(launcher->tp) << "the launcher adds its predictor when it is created";
    }
    std::vector<Ball*> shots() const { return FindObjectsOfType<Ball>(); }

    ShootingWorld g;
    // Declared after g because it is built on g: members are destroyed in reverse order, so the
    // rig goes first.
    std::unique_ptr<SoundRig> sounds;
    // This and the two pointers below are borrowed from the loaded scene; they are not deleted
    // here and must not be used beyond its life.
    LauncherFPS* launcher = nullptr;
    Player* runner = nullptr;
    GameObject* muzzle = nullptr;
};

TEST_F(LauncherRange, PredictorIsSetUpForTheAimLine) {
    const TrajectoryPredictor& tp = *launcher->tp;
    EXPECT_FLOAT_EQ(tp.accuracy, 0.998f);
    EXPECT_EQ(tp.iterationLimit, 600);
    EXPECT_FLOAT_EQ(tp.lineWidth, 0.25f);
    EXPECT_FLOAT_EQ(tp.textureTilingMult, 0.17f);
    ASSERT_NE(tp.lineMaterial, nullptr);
    EXPECT_EQ(tp.lineMaterial->name, "AimLine");
    // Together these two checks pin the mask exactly: the ignore-raycast bit is clear, and putting
    // it back gives all ones, so no other layer is left out.
    EXPECT_EQ(tp.raycastMask & (1 << Physics::IgnoreRaycastLayer), 0);
    EXPECT_EQ(tp.raycastMask | (1 << Physics::IgnoreRaycastLayer), ~0);
    ASSERT_TRUE(tp.endPointMarker);
    EXPECT_EQ(tp.endPointMarker.get(), launcher->End_Point_Obj.get());
}

struct SpeedCase {
    float force;
    float speed;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LaunchSpeed : public LauncherRange, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(LaunchSpeed, OneBallPerFrameOfRequestsAtTheKeptSpeedWithTheGunfireSound) {
    launcher->force = GetParam().force;
    // Both requests are made before a frame runs, so they end up as one pending launch.
    launcher->launchNow();
    launcher->launchNow();
    g.frames(1);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_FALSE(launcher->launch);
    // The limited speed is written back to the field: a force of 500 reads 150 afterwards.
    EXPECT_FLOAT_EQ(launcher->force, GetParam().speed);
    GameObject& shot = shots().front()->gameObject();
    // Checked before physics has moved the ball: even at the lowest speed, 10, one 0.02 s step
    // would carry it 0.2 units, far outside this tolerance.
    expectNear(shot.transform().position(), muzzle->transform().position(), 1e-5f,
               "leaves the muzzle");
    expectNear(shot.getComponent<Rigidbody>()->velocity(),
               muzzle->transform().forward() * GetParam().speed, 1e-3f,
               "along the muzzle at the kept speed");
    EXPECT_EQ(g.audio.plays("Gun"), 1);

    // Gives a second, queued request time to show itself as another ball.
    g.frames(3);
    EXPECT_EQ(shots().size(), 1u) << "two requests in one frame fire one ball";
}

// One force above the range, one below it and one inside: 500 comes down to 150, 2 goes up to 10,
// and 40 stays.
INSTANTIATE_TEST_SUITE_P(Force, LaunchSpeed,
                         ::testing::Values(SpeedCase{500.0f, 150.0f}, SpeedCase{2.0f, 10.0f},
                                           SpeedCase{40.0f, 40.0f}));

struct HoldCase {
    const char* name;
    bool dead;
    bool stopped;
    bool firesOnceDeathEnds;
};

class LaunchHold : public LauncherRange, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LaunchHold, ARequestWaitsWhileTheRunnerIsDownAndDiesWithAStoppedRunner) {
    // Both flags are set before the request, so that no frame can fire it before the hold applies.
    runner->IS_DEAD_ANIM = GetParam().dead;
    runner->isGameOver = GetParam().stopped;
    launcher->launchNow();
    g.frames(10);
    EXPECT_TRUE(shots().empty());
    EXPECT_TRUE(launcher->launch) << "the request stays pending";

    // In the Stopped case this flag was already false, so isGameOver alone must keep holding the
    // shot.
    runner->IS_DEAD_ANIM = false;  // the death sequence ends
    g.frames(1);
    EXPECT_EQ(shots().size(), GetParam().firesOnceDeathEnds ? 1u : 0u);
    EXPECT_EQ(g.audio.plays("Gun"), GetParam().firesOnceDeathEnds ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Runner, LaunchHold,
                         ::testing::Values(HoldCase{"Dead", true, false, true},
                                           HoldCase{"Stopped", false, true, false},
                                           HoldCase{"StoppedWhileDead", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherRange, HoldingTheAimPadShowsTheAimLineAndLettingGoFires) {
    GameObject* marker = launcher->End_Point_Obj.get();
    ASSERT_NE(marker, nullptr);
    // The marker has to start hidden, or finding it active later would prove nothing.
    EXPECT_FALSE(marker->activeSelf());

    ASSERT_TRUE(g.pointer.pointerDown({540.0f, 960.0f}));
    g.frames(4);
    EXPECT_TRUE(launcher->touch);
    // A pitch of 350 is 10 degrees above level, since angles are read back in the range from 0 to
    // 360.
    expectNear(muzzle->transform().eulerAngles(), {350.0f, 2.0f, 0.0f}, 1e-3f,
               "aimed up and right");
    EXPECT_TRUE(runner->IS_AIM);

    const TrajectoryPredictor& tp = *launcher->tp;
    ASSERT_TRUE(tp.hitSomething());
    EXPECT_NEAR(tp.hitInfo3D().point.z, 19.5f, 1e-3f) << "the path ends on the wall's face";
    EXPECT_TRUE(tp.lineVisible());
    EXPECT_FLOAT_EQ(tp.line().width, 0.25f);
    // Exact equality is meant here: the line starts at the muzzle itself, and the marker sits on
    // the very last predicted point.
    EXPECT_EQ(tp.line().points.front(), muzzle->transform().position());
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(marker->transform().position(), tp.predictionPoints().back());
    EXPECT_EQ(FindGameObject("Info_TXT")->getComponent<Text>()->text, "Hit Object: Wall");
    EXPECT_TRUE(shots().empty()) << "aiming alone fires nothing";

    // Letting go does two things at once: it fires the single ball and ends the aim, after which
    // line and marker disappear.
    ASSERT_TRUE(g.pointer.pointerUp({540.0f, 960.0f}));
    g.frames(4);
    EXPECT_EQ(shots().size(), 1u);
    EXPECT_EQ(g.audio.plays("Gun"), 1);
    EXPECT_FALSE(launcher->touch);
    EXPECT_FALSE(runner->IS_AIM);
    EXPECT_FALSE(tp.lineVisible());
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(LauncherRange, LineLastsOneStepUnlessRedrawn) {
    // Sets the aim flag directly, without the pointer, so that the launcher redraws the line while
    // the frames run.
    launcher->touch = true;
    g.frames(3);
    ASSERT_TRUE(launcher->tp->lineVisible());
    // Deactivating the launcher stops its redraws; the last line runs out by itself.
    launcher->setEnabled(false);
    g.frames(3);
    EXPECT_FALSE(launcher->tp->lineVisible());
}

TEST_F(LauncherRange, AFiredBallFollowsThePredictedPathAndStopsWhereItEnds) {
    launcher->touchEnter();
    g.frames(1, kStep);
    // Copied while the aim is fresh, because later predictions may replace the predictor's own
    // points.
    const std::vector<Vector3> path = launcher->tp->predictionPoints();
    const Vector3 end = launcher->tp->hitInfo3D().point;
    ASSERT_TRUE(launcher->tp->hitSomething());
    launcher->launchNow();
    g.frames(1, kStep);
    ASSERT_EQ(shots().size(), 1u);
    // Held as a Ref because more frames follow: it tests false once the object is gone.
    Ref<GameObject> shot = shots().front()->gameObject();

    // The frame that fired the ball left it at the muzzle, which is path[0]. From there one frame
    // is one physics step and one path point, so after step 20 the ball is compared with path[20],
    // 0.4 s into the flight.
    for (std::size_t step = 1; step <= 20; ++step) {
        g.frames(1, kStep);
        ASSERT_TRUE(shot);
        expectNear(shot->transform().position(), path[step], 0.01f, "on the predicted path");
    }
    g.frames(30, kStep);
    ASSERT_TRUE(shot);
    const Vector3 rest = shot->transform().position();
    EXPECT_TRUE(shot->getComponent<Rigidbody>()->isKinematic) << "stopped by the wall";
    // Wider tolerances than along the path: the ball is stopped by its surface, while the path
    // ends as a point on the wall.
    EXPECT_NEAR(rest.z, end.z, 0.6f);
    EXPECT_NEAR(rest.y, end.y, 0.2f);
}

struct YawCase {
    float yaw;
    float turned;  // the gun part's yaw after one step at that launcher yaw
};

class SpinParent : public LauncherRange, public ::testing::WithParamInterface<YawCase> {};

TEST_P(SpinParent, FollowsTheLauncherYawOnlyNearStraightAhead) {
    Transform& spin = FindGameObject("Spin")->transform();
    launcher->touch = true;
    // Starts from a yaw of 20 so that holding still and following can be told apart: a part that
    // ignores the next yaw stays at 20.
    launcher->transform().setLocalEulerAngles({0.0f, 20.0f, 0.0f});
    g.frames(3);
    ASSERT_NEAR(spin.localEulerAngles().y, 20.0f, 1e-3f);

    launcher->transform().setLocalEulerAngles({0.0f, GetParam().yaw, 0.0f});
    g.frames(3);
    EXPECT_NEAR(spin.localEulerAngles().y, GetParam().turned, 1e-3f);

    launcher->touch = false;
    g.frames(3);
    // Shifting by half a turn accepts zero from either side: 0 becomes 180, and 359.9999 becomes
    // 539.9999, then 179.9999 after the modulo.
    EXPECT_NEAR(std::fmod(spin.localEulerAngles().y + 180.0f, 360.0f), 180.0f, 1e-3f)
        << "straightened when the aim ends";
}

// 59 and 330 (30 to the left) are followed, while 70 and 300 (60 to the left) leave the part at
// 20. Zero shows that straight ahead counts as near.
INSTANTIATE_TEST_SUITE_P(Yaw, SpinParent,
                         ::testing::Values(YawCase{330.0f, 330.0f}, YawCase{70.0f, 20.0f},
                                           YawCase{300.0f, 20.0f}, YawCase{59.0f, 59.0f},
                                           YawCase{0.0f, 0.0f}));

}  // namespace
}  // namespace bl::test

namespace bl {
namespace {

TEST(LauncherInfoLabel, SaysWhatTheAimLineHitsWhateverItSaidBefore) {
    struct Case {
        const char* before;
        const char* name;
    };
    // The old labels are near misses on purpose: already right, one letter short, one too long,
    // shifted by a space, wrong only in the first letter. A shortcut that compares just the
    // length, the start or the end would leave one of them wrong.
    const Case cases[] = {
        {"", "Wall"},
        {"Hit Object: Wall", "Wall"},
        {"Hit Object: Wall", "Target"},
        {"Hit Object: Target", "Wall"},
        {"Hit Object: Wal", "Wall"},
        {"Hit Object: Walls", "Wall"},
        {"Hit Object:  Wall", "Wall"},
        {"Xit Object: Wall", "Wall"},
        {"Hit Object: Wall", ""},
    };
    for (const Case& c : cases) {
        std::string label = c.before;
        LauncherFPS::showHit(label, c.name);
        EXPECT_EQ(label, std::string("Hit Object: ") + c.name) << "from \"" << c.before << "\"";
    }
}

}  // namespace
}  // namespace bl
