// The clip player on the scaled clock, keyed poses, and the animator's parameters.
#include "platform/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/time.h"
#include "runtime/core/world.h"

namespace bl {
namespace {

// Clips are driven through a world stepped in fixed frames, so wrapping, ending and pausing are
// checked against the scaled clock and not real time. The fixture holds a world with one Animation
// of three clips; tests start a clip with Play, let frames pass with seconds() and read the time
// or pose back. Play puts the first pose on at once, and later poses come from world steps. The
// validation and animator tests run no frames: they set values and read the outcome directly.
struct Clips : ::testing::Test {
    World world;
    Animation* anim = nullptr;
    Clips() {
        anim = &world.createObject("skin").addComponent<Animation>();
        anim->clips = {"idel", "run_aim", "death"};
        anim->clipLengths = {1.0f, 0.5f, 1.0f};
        anim->loopingClips = {"run_aim"};
    }
    // 0.02 s frames: whole frames add up to the times below without drift worth a tolerance.
    void seconds(float s) {
        // Rounding matters because s / 0.02f can land just under a whole number, and truncation
        // would then lose a frame: 0.4 s must give 20 steps.
        for (int i = 0, n = static_cast<int>(std::lround(s / 0.02f)); i < n; ++i) world.step(0.02f);
    }
};

TEST_F(Clips, PlayingTheSameClipRunsOnWhileAnotherStartsFromTheBeginning) {
    EXPECT_FALSE(anim->Play("jump"));
    EXPECT_FALSE(anim->isPlaying());
    ASSERT_TRUE(anim->Play("idel"));
    seconds(0.4f);
    ASSERT_TRUE(anim->Play("idel"));  // every frame, as the runner does
    // Playing the current clip again neither rewinds it nor counts as a new play, so 20 frames
    // still read 0.4 s.
    EXPECT_NEAR(anim->clipTime(), 0.4f, 1e-4f);
    EXPECT_EQ(anim->playCount(), 1);
    ASSERT_TRUE(anim->Play("death"));
    EXPECT_EQ(anim->clipTime(), 0.0f);
    EXPECT_EQ(anim->currentClip(), "death");
    EXPECT_TRUE(anim->IsPlaying("death"));
    EXPECT_FALSE(anim->IsPlaying("idel"));
    EXPECT_FALSE(anim->Play("jump")) << "an unknown clip leaves the playing one alone";
    EXPECT_TRUE(anim->IsPlaying("death"));
    EXPECT_EQ(anim->playCount(), 2);
}

TEST_F(Clips, ClipsEndLoopOrFreezeOnTheScaledClockAtTheirOwnSpeed) {
    anim->setSpeed("death", 2.0f);  // set before playing, as the death sequence does
    anim->setSpeed("death", NAN);
    EXPECT_EQ(anim->speed("death"), 2.0f) << "a non-finite speed is ignored";
    anim->Play("death");
    // 23 frames at double speed bring the clip to 0.92 s, short of its 1 s length; three more take
    // it past the end, to 1.04 s.
    seconds(0.46f);
    EXPECT_TRUE(anim->isPlaying());
    seconds(0.06f);
    EXPECT_FALSE(anim->isPlaying()) << "one second at double speed is over after half a second";
    EXPECT_EQ(anim->currentClip(), "death");

    anim->Play("run_aim");
    // 60 frames on a 0.5 s clip make two whole laps and 0.2 s more.
    seconds(1.2f);
    EXPECT_TRUE(anim->IsPlaying("run_aim"));
    EXPECT_NEAR(anim->clipTime(), 0.2f, 1e-3f) << "a looping clip wraps round";

    world.setTimeScale(0.0f);
    seconds(1.0f);
    EXPECT_NEAR(anim->clipTime(), 0.2f, 1e-3f) << "paused time holds the clip";
    world.setTimeScale(1.0f);
    anim->Stop();
    seconds(0.1f);
    EXPECT_NEAR(anim->clipTime(), 0.2f, 1e-3f);
    anim->Play("run_aim");
    EXPECT_EQ(anim->clipTime(), 0.0f) << "a stopped clip plays again from its start";
}

TEST_F(Clips, DefaultClipIsTheFirstAndPlaysAutomaticallyWhenAsked) {
    Animation& automatic = world.createObject("auto").addComponent<Animation>();
    automatic.clips = {"door_close", "door_open"};
    automatic.playAutomatically = true;
    Animation& empty = world.createObject("empty").addComponent<Animation>();
    empty.playAutomatically = true;
    // One step is enough for the automatic start. The empty list has no first clip, so the same
    // flag starts nothing there.
    world.step(0.02f);
    EXPECT_TRUE(automatic.IsPlaying("door_close"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(empty.Play());
    EXPECT_FALSE(empty.isPlaying());
}

TEST_F(Clips, KeyedRotationTurnsTheObjectAndStopsWhereItIs) {
    Animation& needle = world.createObject("needle").addComponent<Animation>();
    needle.clips = {"swing"};
    needle.clipLengths = {2.0f};
    needle.loopingClips = {"swing"};
    needle.rotationClip = "swing";
    // Three keys spread evenly over the 2 s clip sit at 0, 1 and 2 s, so the needle turns 120
    // degrees a second between them.
    needle.rotationKeys = {{0, 0, -60}, {0, 0, 60}, {0, 0, -60}};
    auto angle = [&] {
        const float z = needle.transform().localEulerAngles().z;
        // An angle of -60 can read back as 300, so values above 180 are folded to the negative
        // side before comparing.
        return z > 180.0f ? z - 360.0f : z;
    };
    needle.Play();
    EXPECT_NEAR(angle(), -60.0f, 1e-3f) << "the first key applies at once";
    // The waits add up to clip times 0.3, 0.5, 1.0, 1.5 and 2.5, the last wrapping to 0.5. At 0.3
    // s the angle is -60 + 0.3 * 120 = -24.
    struct Step {
        float after, expected;
    } steps[] = {{0.3f, -24.0f}, {0.2f, 0.0f}, {0.5f, 60.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
    for (const auto& s : steps) {
        seconds(s.after);
        EXPECT_NEAR(angle(), s.expected, 0.05f) << "at clip time " << needle.clipTime();
    }
    // Clip time 0.7 s gives -60 + 84 = 24, away from the keys, so a jump to a key on Stop would
    // show.
    seconds(0.2f);
    needle.Stop();
    const float rest = angle();
    EXPECT_NEAR(rest, 24.0f, 0.05f);
    seconds(0.5f);
    EXPECT_EQ(angle(), rest) << "a stopped needle stays put";

    anim->rotationClip = "death";  // a clip that ends rests on its last key
    anim->rotationKeys = {{0, 0, 0}, {0, 90, 0}};
    anim->Play("death");
    seconds(1.5f);
    EXPECT_NEAR(anim->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST(AnimationValidate, RefusesClipListsThatCannotPlay) {
    struct Case {
        const char* what;
        void (*edit)(Animation&);
        bool ok;
    } cases[] = {
        {"sound", [](Animation&) {}, true},
        {"duplicate clip", [](Animation& a) { a.clips.push_back("a"); }, false},
        {"empty name", [](Animation& a) { a.clips.push_back(""); }, false},
        {"zero length", [](Animation& a) { a.clipLengths = {0.0f}; }, false},
        {"nan length", [](Animation& a) { a.clipLengths = {NAN}; }, false},
        {"too many lengths",
         [](Animation& a) {
             a.clipLengths = {1, 1, 1};
         },
         false},
        {"unknown loop", [](Animation& a) { a.loopingClips = {"c"}; }, false},
        {"keys without clip", [](Animation& a) { a.rotationClip.clear(); }, false},
        {"unknown rotation clip", [](Animation& a) { a.rotationClip = "c"; }, false},
        {"infinite key", [](Animation& a) { a.rotationKeys[0].x = INFINITY; }, false},
    };
    for (const auto& c : cases) {
        Animation a;
        a.clips = {"a", "b"};
        // One length for two clips is accepted: lengths may be fewer than the clips, but not more.
        a.clipLengths = {0.5f};
        a.loopingClips = {"b"};
        a.rotationClip = "b";
        a.rotationKeys = {{0, 0, 0}, {0, 0, 10}};
        c.edit(a);
        const std::string fault = Animation::validate(a);
        EXPECT_EQ(fault.empty(), c.ok) << c.what << ": " << fault;
    }
}

TEST(AnimatorParameters, BoolsTriggersAndLayerWeights) {
    World world;
    Animator& a = world.createObject("runner").addComponent<Animator>();
    EXPECT_FALSE(a.GetBool("isDead"));
    a.SetBool("isDead", true);
    a.SetBool("isRed", false);
    EXPECT_TRUE(a.GetBool("isDead"));
    a.SetBool("isDead", false);
    EXPECT_FALSE(a.GetBool("isDead"));

    a.SetTrigger("levelEnd");
    a.SetTrigger("levelEnd");
    EXPECT_TRUE(a.triggerPending("levelEnd"));
    a.ResetTrigger("levelEnd");
    EXPECT_FALSE(a.triggerPending("levelEnd")) << "a trigger set twice is still one trigger";

    // Rows run in order on one animator and read layer 1 each time: 2.5 is held to 1, NAN still
    // reads 1, -1 gives 0, and the last two rows name other layers, so the 0 stays.
    struct Case {
        int layer;
        float weight, expected1;
    } cases[] = {{1, 1.0f, 1.0f},  {1, 2.5f, 1.0f},  {1, NAN, 1.0f},
                 {1, -1.0f, 0.0f}, {-1, 1.0f, 0.0f}, {3, 0.5f, 0.0f}};
    for (const auto& c : cases) {
        a.SetLayerWeight(c.layer, c.weight);
        EXPECT_EQ(a.GetLayerWeight(1), c.expected1) << c.layer << " " << c.weight;
    }
    EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(a.GetLayerWeight(2), 0.0f) << "layers that were never set weigh nothing";
    EXPECT_EQ(a.GetLayerWeight(3), 0.5f);
    EXPECT_EQ(a.GetLayerWeight(-1), 0.0f);
}

}  // namespace
}  // namespace bl
