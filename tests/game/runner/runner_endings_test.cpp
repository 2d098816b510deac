// The endings of a run: the win run with its quick shots, the win markers, the win dance and
// the fail dance.
#include <gtest/gtest.h>

#include <string>

#include "game/race/level_manager.h"
#include "game/race/ui_manager.h"
#include "game/shooting/drag_and_shoot.h"
#include "game/shooting/launcher_fps.h"
#include "platform/core/time.h"
#include "platform/haptics.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "tests/support/runner_world.h"
#include "tests/support/sound_rig.h"

namespace bl::test {
namespace {

// Puts one runner through the ways a run can end, and checks what it does at that moment and in
// the seconds after. Each test builds its own rig, which starts the runner and plays one frame,
// then ends the run by calling the player directly or through a contact with a tagged object.
// Results are read from the skin's clip and yaw, the recorded sounds and the recorded haptic
// events. The world is declared first because the sounds and the runner are built from it.
struct EndingRig {
    RunnerWorld g;
    SoundRig sounds{g};
    RunnerRig runner = buildRunner(g.world);

    EndingRig() {
        g.world.createObject("Haptics").addComponent<HapticManager>();
        runner.start();
        g.frames(1);
    }
    Player& p() { return *runner.player; }
    // Counts Success events alone, so a vibration of another kind would not show up here.
    int successes() const {
        int n = 0;
        for (HapticKind k : g.haptics.events) n += k == HapticKind::Success ? 1 : 0;
        return n;
    }
};

TEST(RunnerEndings, WinRunAsksForAShotEveryReloadUntilTheRunnerStops) {
    EndingRig r;
    // Created inactive and brought to life after the wiring, so the driver does not wake with
    // empty references.
    GameObject& gun = r.g.world.createObject("Launcher", nullptr, false);
    LauncherFPS& launcher = gun.addComponent<LauncherFPS>();
    DragAndShoot& driver = gun.addComponent<DragAndShoot>();
    driver.player = r.runner.player;
    driver.launcherFPS = launcher;
    r.g.world.bringToLife(gun);
    r.p().dragAndShoot = driver;
    r.p().ballReadyDelay = 0.3f;

    r.p().StartWinCondition();
    EXPECT_TRUE(r.p().isWin);
    EXPECT_TRUE(driver.areQuickShotsStarted);
    EXPECT_TRUE(r.runner.animator->triggerPending("levelEnd"));
    EXPECT_TRUE(launcher.launch) << "the first shot is asked for at once";

    // Cleared by hand so that the next true can only come from a new request.
    launcher.launch = false;
    r.g.frames(17);  // 0.283 s
    EXPECT_FALSE(launcher.launch);
    // One reload is 0.3 s plus a frame, about 0.317 s. The 17 frames before this stop short of it
    // at 0.283 s, and 20 frames pass it at 0.333 s.
    r.g.frames(3);  // the reload plus the added frame time
    EXPECT_TRUE(launcher.launch);
    EXPECT_EQ(r.runner.skin->currentClip(), "run_aim");

    const float z = r.runner.position().z;
    r.g.frames(10);
    EXPECT_GT(r.runner.position().z, z) << "the win run keeps running";

    r.p().StopAndWinDance();
    // Cleared after the stop, so a request left from the run is not taken for a new one. The
    // second that follows would hold three reloads.
    launcher.launch = false;
    r.g.seconds(1.0f);
    EXPECT_FALSE(launcher.launch) << "no shots once the runner has stopped";
}

enum class Marker { GameWinVolume, LevelEndCubesContact };

class WinMarker : public ::testing::TestWithParam<Marker> {};

TEST_P(WinMarker, StopsTheRunnerDancesAndOpensTheWinDialog) {
    EndingRig r;
    GameObject& dialogs = r.g.world.createObject("Dialogs", nullptr, false);
    UIManager& ui = dialogs.addComponent<UIManager>();
    // The loop fills the dialog references through their addresses; each gets its own inactive
    // panel under the dialogs object.
    for (Ref<GameObject>* o :
         {&ui.startButton, &ui.restartButton, &ui.Gameplay_Obj, &ui.LevelWin_Obj, &ui.Quit_Dialog,
          &ui.RateUS_Dialog, &ui.Pause_Dialog})
        *o = r.g.world.createObject("Panel", &dialogs.transform(), false);
    LevelManager& match = dialogs.addComponent<LevelManager>();
    match.player = r.runner.player;
    // The rig builds a single runner, so it fills the opponent's place as well.
    match.enemy = r.runner.player;
    match.uiManager = ui;
    r.g.world.bringToLife(dialogs);
    r.g.frames(1);

    GameObject& marker = r.g.world.createObject("Marker");
    // The handlers are called directly, without a simulated impact. The volume arrives as a
    // trigger and the cubes as a collision, and both must lead to the same ending below.
    if (GetParam() == Marker::GameWinVolume) {
        marker.tag = "GameWin";
        BoxCollider& volume = marker.addComponent<BoxCollider>();
        volume.setTrigger(true);
        r.p().OnTriggerEnter(volume);
    } else {
        marker.tag = "LevelEndCubes";
        Collision contact;
        contact.gameObject = &marker;
        r.p().OnCollisionEnter(contact);
    }

    EXPECT_TRUE(r.p().isGameOver);
    // The dance is drawn at random, so either clip is right here; the shares are measured in a
    // test of their own.
    const std::string dance = r.runner.skin->currentClip();
    EXPECT_TRUE(dance == "dance_win1" || dance == "dance_win2") << dance;
    EXPECT_NEAR(r.runner.skin->transform().eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(r.successes(), 1);
    EXPECT_EQ(r.runner.levelUp->playCount(), 1);
    EXPECT_FALSE(r.runner.gun->activeSelf());
    EXPECT_EQ(r.g.audio.plays("Crowd"), 1);

    const Vector3 stoppedAt = r.runner.position();
    r.g.seconds(1.3f);
    EXPECT_TRUE(ui.LevelWin_Obj->activeSelf());
    EXPECT_EQ(r.runner.position(), stoppedAt);
}

INSTANTIATE_TEST_SUITE_P(Runner, WinMarker,
                         ::testing::Values(Marker::GameWinVolume, Marker::LevelEndCubesContact));

TEST(RunnerEndings, WinDancePicksTheFirstDanceOneTimeInThree) {
    EndingRig r;
    // A fixed seed repeats the same draws on each run, so the count cannot pass one time and fail
    // the next.
    Random::InitState(20261222);
    int first = 0;
    constexpr int kDances = 600;
    for (int i = 0; i < kDances; ++i) {
        // Stopping the skin first keeps the previous round's dance from being counted again.
        r.runner.skin->Stop();
        r.p().StopAndWinDance();
        first += r.runner.skin->currentClip() == "dance_win1" ? 1 : 0;
    }
    // One in three of 600 is 200, and the band leaves 40 either way, about three and a half
    // standard deviations. An even choice would give about 300 and fail.
    EXPECT_GT(first, 160);
    EXPECT_LT(first, 240);
}

// One way of failing and what it must show. The hazard flag goes into IS_Obstacle, a vibrateSwitch
// of 0 lets the phone vibrate and 1 silences it, and deathSpeed is compared for hazards alone.
struct FailCase {
    const char* name;
    bool hazard;
    int vibrateSwitch;
    const char* clip;
    float deathSpeed;
    float skinYaw;
    int deathSounds;
    int vibrations;
};

class FailDance : public ::testing::TestWithParam<FailCase> {};

TEST_P(FailDance, HazardDiesFacingOnOthersDanceFacingBack) {
    const FailCase& c = GetParam();
    EndingRig r;
    // Written after the rig has started, so the switched-off row passes only if the setting is
    // read later than start-up.
    Settings::SetInt("VibrateOnOff", c.vibrateSwitch);
    r.p().IS_Obstacle = c.hazard;
    r.p().StopAndFailDance();
    EXPECT_TRUE(r.p().isGameOver);
    EXPECT_EQ(r.runner.skin->currentClip(), c.clip);
    if (c.hazard) {
        EXPECT_FLOAT_EQ(r.runner.skin->speed("death"), c.deathSpeed);
    }
    EXPECT_NEAR(r.runner.skin->transform().eulerAngles().y, c.skinYaw, 1e-3f);
    EXPECT_EQ(r.g.audio.plays("Death"), c.deathSounds);
    EXPECT_EQ(r.successes(), c.vibrations);
}

INSTANTIATE_TEST_SUITE_P(Runner, FailDance,
                         ::testing::Values(FailCase{"hazard", true, 0, "death", 1.5f, 0.0f, 1, 1},
                                           FailCase{"lost_race", false, 0, "dance_fail", 1.0f,
                                                    180.0f, 0, 1},
                                           FailCase{"lost_race_vibration_off", false, 1,
                                                    "dance_fail", 1.0f, 180.0f, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunnerEndings, StopDuringDeathOutlastsTheRevival) {
    EndingRig r;
    GameObject& ball = r.g.world.createObject("Ball");
    ball.tag = "Ball";
    Collision hit;
    hit.gameObject = &ball;
    r.p().OnCollisionEnter(hit);
    ASSERT_TRUE(r.p().IS_DEAD_ANIM);
    // The run ends while the death is still playing, so the revival comes due on a runner that has
    // already stopped.
    r.p().StopAndFailDance();
    // Long enough for the death to finish: the revival must clear the death flags and play its
    // effect, yet leave isGameOver set.
    r.g.seconds(2.1f);
    EXPECT_FALSE(r.p().IS_DEAD_ANIM);
    EXPECT_FALSE(r.runner.animator->GetBool("isDead"));
    EXPECT_EQ(r.runner.revive->playCount(), 1);
    EXPECT_TRUE(r.p().isGameOver);
    const Vector3 at = r.runner.position();
    // Half a second in which a revived runner would move on if the revival had restarted the run.
    r.g.frames(30);
    EXPECT_EQ(r.runner.position(), at);
}

}  // namespace
}  // namespace bl::test
