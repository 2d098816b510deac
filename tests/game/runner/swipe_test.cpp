// Swipes read from the pointer, the timed lane step they start, and the two small touch
// behaviours beside them: the aim limiter and the display spinner.
#include <gtest/gtest.h>

#include <cmath>

#include "game/runner/king_rotate.h"
#include "game/runner/left_right_swipe_manage.h"
#include "game/runner/new_player_controller.h"
#include "game/runner/swipe_input.h"
#include "platform/camera.h"
#include "platform/core/time.h"
#include "runtime/input/pointer_picker.h"
#include "tests/support/runner_world.h"
#include "tests/support/sound_rig.h"

namespace bl::test {
namespace {

// Drives pointer drags and direct swipe requests into a started runner and checks the timed lane
// step that follows. SwipeInput and Left_Right_Swipe_Manage share one object, which is brought to
// life once the player is wired in. A swipe sets the side and the step flags on the player, the
// player glides while they are set, and they are cleared when the step's time is up. The tests
// after these use plain worlds without the rig, for the aim limiter and the spinner.
struct SwipeRig {
    RunnerWorld g;
    SoundRig sounds{g};
    RunnerRig runner = buildRunner(g.world);
    SwipeInput* receiver = nullptr;

    SwipeRig() {
        GameObject& o = g.world.createObject("Swipes", nullptr, false);
        receiver = &o.addComponent<SwipeInput>();
        receiver->player_script = runner.player;
        o.addComponent<Left_Right_Swipe_Manage>();
        g.world.bringToLife(o);
        runner.start();
        g.frames(1);
    }
    Player& p() { return *runner.player; }
};

struct DragCase {
    const char* name;
    Vector2 from, to;
    int frames;
    // Negative is left and positive right, the same signs as S_POS.
    int expectedSide;  // 0: no step
};

class SwipeDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(SwipeDrag, ReleaseSideDecidesTheStep) {
    const DragCase& c = GetParam();
    SwipeRig s;
    ASSERT_TRUE(s.g.pointer.drag(c.from, c.to, c.frames));
    s.g.frames(c.frames + 1);  // the press sample, then one sample per step of the drag
    // The release falls in the last frame played, so the 0.15 s step has just begun and its flags
    // are still up.
    EXPECT_EQ(s.p().S_POS, c.expectedSide);
    EXPECT_EQ(s.p().Swipe_Step, c.expectedSide != 0);
    EXPECT_EQ(s.p().LEFT_Swipe, c.expectedSide < 0);
    EXPECT_EQ(s.p().Right_Swipe, c.expectedSide > 0);
    EXPECT_EQ(s.g.audio.plays("Swipe"), c.expectedSide != 0 ? 1 : 0);
}

// Just the sideways difference between press and release counts. Three pixels after two seconds
// are enough, as is one pixel beside a climb of 400, so there is neither a time limit nor a check
// that the drag is mainly sideways.
INSTANTIATE_TEST_SUITE_P(
    Runner, SwipeDrag,
    ::testing::Values(
        DragCase{"three_pixels_left_after_two_seconds", {540, 900}, {537, 900}, 120, -1},
        DragCase{"one_pixel_right_with_a_climb", {540, 900}, {541, 1300}, 2, 1},
        DragCase{"mostly_down_but_a_little_left", {540, 900}, {539, 100}, 5, -1},
        DragCase{"straight_down_is_nothing", {540, 900}, {540, 300}, 5, 0},
        DragCase{"release_where_pressed_is_nothing", {540, 900}, {540, 900}, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Swipe, StepGlidesTheRunnerAndEndsAfterItsTime) {
    SwipeRig s;
    ASSERT_TRUE(s.g.pointer.drag({700, 900}, {300, 900}, 2));
    s.g.frames(3);
    ASSERT_TRUE(s.p().Swipe_Step);
    s.g.frames(9);  // the step ends 0.15 s after it began
    EXPECT_FALSE(s.p().Swipe_Step || s.p().LEFT_Swipe || s.p().Right_Swipe);
    // Nine frames, each covering a third of what is left, bring the runner to about -0.974. It
    // must be close to the lane without having reached it.
    const float stoppedAt = s.runner.position().x;
    EXPECT_LT(stoppedAt, -0.95f);
    EXPECT_GT(stoppedAt, -1.0f);
    s.g.frames(30);
    EXPECT_EQ(s.runner.position().x, stoppedAt) << "nothing glides once the step is over";
    EXPECT_EQ(s.p().S_POS, -1);
}

TEST(Swipe, RequestsDuringAStepAreDroppedNotQueued) {
    SwipeRig s;
    s.receiver->BT_LEFT_Swipe();
    // The step lasts 0.15 s, so at 0.1 s it is still open and the next request has to leave side,
    // flags and sound untouched.
    s.g.frames(6);  // 0.1 s
    s.receiver->BT_Right_Swipe();
    EXPECT_EQ(s.p().S_POS, -1);
    EXPECT_FALSE(s.p().Right_Swipe);
    EXPECT_EQ(s.g.audio.plays("Swipe"), 1);
    // Twelve frames in all. A queued request would have started by itself by now; instead a new
    // one must be made, and it is accepted.
    s.g.frames(6);  // 0.2 s: the first step is over
    s.receiver->BT_Right_Swipe();
    EXPECT_EQ(s.p().S_POS, 1);
    EXPECT_TRUE(s.p().Right_Swipe && s.p().Swipe_Step);
    EXPECT_EQ(s.g.audio.plays("Swipe"), 2);
}

TEST(Swipe, PauseHoldsTheStepOpen) {
    SwipeRig s;
    s.receiver->BT_Right_Swipe();
    Time::setTimeScale(0.0f);
    // A full second of frames, over six times the step's length, but none of it counts because the
    // step is timed in scaled time.
    s.g.frames(60);
    EXPECT_TRUE(s.p().Swipe_Step);
    Time::setTimeScale(1.0f);
    // Ten frames are 0.167 s, just over the 0.15 s the step still had to run.
    s.g.frames(10);
    EXPECT_FALSE(s.p().Swipe_Step);
}

TEST(Swipe, StepToTheSideAlreadyTakenSoundsButDoesNotMove) {
    SwipeRig s;
    s.runner.object->transform().setPosition({-1.0f, 0.0f, 0.0f});
    // Switched off first, so that start() really enables the player again and its enabling code
    // runs a second time.
    s.runner.player->setEnabled(false);
    s.runner.start();  // enabling again re-reads the start position
    s.receiver->BT_LEFT_Swipe();
    s.g.frames(20);
    // Exact, because a glide from -1 to -1 has no distance to cover.
    EXPECT_EQ(s.runner.position().x, -1.0f);
    EXPECT_EQ(s.g.audio.plays("Swipe"), 1);
}

struct AimCase {
    const char* name;
    Vector3 euler;
    // The z angle is not compared.
    Vector3 expected;
};

class AimLimit : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimLimit, KeepsTheAimInsideItsBands) {
    const AimCase& c = GetParam();
    RunnerWorld g;
    GameObject& aim = g.world.createObject("Aim");
    GameObject& o = g.world.createObject("Limiter", nullptr, false);
    o.addComponent<NewPlayerController>().startpos = aim.transform();
    g.world.bringToLife(o);
    // Set once the limiter is alive, so the single frame that follows is what brings the angles
    // into range.
    aim.transform().setLocalEulerAngles(c.euler);
    g.frames(1);
    const Vector3 e = aim.transform().localEulerAngles();
    EXPECT_NEAR(e.x, c.expected.x, 1e-2f);
    EXPECT_NEAR(e.y, c.expected.y, 1e-2f);
}

// Angles run from 0 to 360, so 315 stands for -45 and 335 for -25. Yaw is cut to 22 on one side
// and 315 on the other, but 150 lies between the limited bands and is left alone. Pitch is held
// between 335 and 10 through zero, and both axes are limited in the same frame.
INSTANTIATE_TEST_SUITE_P(
    Runner, AimLimit,
    ::testing::Values(AimCase{"yaw_30_to_22", {0, 30, 0}, {0, 22, 0}},
                      AimCase{"yaw_150_is_not_limited", {0, 150, 0}, {0, 150, 0}},
                      AimCase{"yaw_250_to_315", {0, 250, 0}, {0, 315, 0}},
                      AimCase{"yaw_22_is_the_edge", {0, 22, 0}, {0, 22, 0}},
                      AimCase{"pitch_350_is_inside", {350, 0, 0}, {350, 0, 0}},
                      AimCase{"pitch_300_to_335", {300, 0, 0}, {335, 0, 0}},
                      AimCase{"yaw_and_pitch_in_one_frame", {40, 60, 0}, {10, 22, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Swipe, AimControlTogglesTheAimLayer) {
    RunnerWorld g;
    GameObject& aim = g.world.createObject("Aim");
    GameObject& o = g.world.createObject("Limiter", nullptr, false);
    Animator& animator = o.addComponent<Animator>();
    NewPlayerController& c = o.addComponent<NewPlayerController>();
    c.startpos = aim.transform();
    g.world.bringToLife(o);
    c.touchDownfun();
    // The aim pose sits on layer 1: pressing gives it full weight and letting go takes the weight
    // away.
    EXPECT_EQ(animator.GetLayerWeight(1), 1.0f);
    c.touchUpfun();
    EXPECT_EQ(animator.GetLayerWeight(1), 0.0f);
}

TEST(Swipe, SpinnerTurnsAFixedStepPerFrameAndFlattensTilt) {
    RunnerWorld g;
    GameObject& o = g.world.createObject("King");
    o.transform().setLocalEulerAngles({20.0f, 10.0f, 5.0f});
    o.addComponent<KingRotate>();
    // Ten frames of 0.3 degrees add 3 to the starting 10. They last 1/30 s each, so a turn scaled
    // by frame time would be caught if it were tuned for 60 frames a second.
    g.frames(10, 1.0f / 30.0f);
    const Vector3 e = o.transform().localEulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 13.0f, 1e-2f) << "0.3 degrees a frame, whatever the frame time";
}

// Drags go to the object the press began over; this stands in for the physics raycast.
struct PickOne final : PointerPicker {
    GameObject* target = nullptr;
    // Returns the target whatever the ray and distance, so where the king stands on screen does
    // not matter.
    GameObject* pick(const Ray&, float) override { return target; }
};

TEST(Swipe, DraggingRightTurnsTheSpinnerLeftAboutTheWorldDownAxis) {
    RunnerWorld g;
    GameObject& cam = g.world.createObject("Camera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>();
    // An undragged spinner for comparison. Both turn by themselves each frame, so the difference
    // between them is the drag's share alone.
    GameObject& still = g.world.createObject("Still");
    still.addComponent<KingRotate>();
    GameObject& king = g.world.createObject("King");
    king.transform().setPosition({2.0f, 1.0f, 3.0f});
    king.addComponent<KingRotate>().rotationSpeed = 30.0f;
    PickOne picker;
    picker.target = &king;
    g.input.setPicker(&picker);
    g.frames(1);

    // 60 pixels a frame is an axis of 6; each frame held after the press turns the spinner
    // 6 x 30 x 1/60 = 3 degrees, nine frames in all before the release.
    ASSERT_TRUE(g.pointer.drag({300, 900}, {900, 900}, 10));
    g.frames(11);
    // Adding 360 before fmod keeps the lag positive when the king has turned back past zero. After
    // 12 frames the still one is at 3.6 and the king at 336.6: 3.6 - 336.6 + 360 = 27.
    const float lag = std::fmod(
        still.transform().eulerAngles().y - king.transform().eulerAngles().y + 360.0f, 360.0f);
    EXPECT_NEAR(lag, 27.0f, 1e-2f);
    // The drag turns the king on the spot and must not swing it around another point.
    EXPECT_EQ(king.transform().position(), (Vector3{2.0f, 1.0f, 3.0f}));
    // The picker is declared after the world and so is destroyed before it; without this the input
    // would be left holding a dead pointer.
    g.input.setPicker(nullptr);
}

}  // namespace
}  // namespace bl::test
