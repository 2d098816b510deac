// What the runner's contacts do: the obstacles that kill it for a moment, and the centring
// trigger.
#include <gtest/gtest.h>

#include <string>

#include "platform/haptics.h"
#include "platform/physics.h"
#include "runtime/core/log.h"
#include "tests/support/runner_world.h"
#include "tests/support/sound_rig.h"

namespace bl::test {
namespace {

// Hands the runner tagged contacts and checks whether it dies, where it is put and how it
// recovers. The rig lets the runner run for half a second first, so that position changes are
// measured on a moving runner. Contacts go straight to the player's handlers, while the death and
// the glide are then played out frame by frame.
struct HitRig {
    RunnerWorld g;
    SoundRig sounds{g};
    RunnerRig runner = buildRunner(g.world);

    HitRig() {
        g.world.createObject("Haptics").addComponent<HapticManager>();
        runner.start();
        g.frames(30);
    }
    Player& p() { return *runner.player; }
    // Makes a fresh object for each call and fills in nothing but the contact's gameObject, so the
    // tag alone tells one case from another.
    void touch(const std::string& tag) {
        GameObject& other = g.world.createObject(tag);
        other.tag = tag;
        Collision contact;
        contact.gameObject = &other;
        p().OnCollisionEnter(contact);
    }
};

struct HitCase {
    const char* tag;
    float zShift;  // where the runner is set, from where it was hit
    bool dies;
    // Haptic events of any kind, not just Success.
    int vibrations;
    bool logs;
};

class ContactTag : public ::testing::TestWithParam<HitCase> {};

TEST_P(ContactTag, DecidesDeathAndWhereTheRunnerRevives) {
    const HitCase& c = GetParam();
    HitRig r;
    LogCapture log;
    const Vector3 hitAt = r.runner.position();
    r.touch(c.tag);
    EXPECT_EQ(r.p().IS_DEAD_ANIM, c.dies);
    EXPECT_EQ(r.runner.animator->GetBool("isDead"), c.dies);
    // No frame has passed since the contact, so the shift must come from the handler itself.
    EXPECT_NEAR(r.runner.position().z, hitAt.z + c.zShift, 1e-5f);
    EXPECT_EQ(static_cast<int>(r.g.haptics.events.size()), c.vibrations);
    EXPECT_EQ(log.contains("Start Position..."), c.logs);
    EXPECT_EQ(r.g.audio.plays("Death"), c.dies ? 1 : 0);
    // The remaining checks follow the death through to the revival, which a survivor does not
    // have.
    if (!c.dies) return;
    EXPECT_EQ(r.runner.skin->currentClip(), "death");
    EXPECT_FLOAT_EQ(r.runner.skin->speed("death"), 2.0f);

    const Vector3 diedAt = r.runner.position();
    // Together with the 0.2 s below this brackets the death: still down at 1.9 s, up again by 2.1
    // s.
    r.g.seconds(1.9f);
    EXPECT_EQ(r.runner.position(), diedAt) << "a dead runner neither runs nor glides";
    r.p().ThrowBall({0, 0, 1}, true);  // nothing to throw and dead: ignored either way
    r.g.seconds(0.2f);
    EXPECT_FALSE(r.p().IS_DEAD_ANIM);
    EXPECT_EQ(r.runner.revive->playCount(), 1);
    r.g.frames(1);
    EXPECT_GT(r.runner.position().z, diedAt.z) << "it runs on from where it died";
}

// Both deadly tags kill, but Ball vibrates, logs and leaves the runner in place, while
// FallingBalls moves it one unit forward in silence.
INSTANTIATE_TEST_SUITE_P(Runner, ContactTag,
                         ::testing::Values(HitCase{"Ball", 0.0f, true, 1, true},
                                           HitCase{"FallingBalls", 1.0f, true, 0, false},
                                           HitCase{"Enemy", 0.0f, false, 0, false},
                                           HitCase{"EnemyBall", 0.0f, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST(RunnerHits, SecondBallHitDuringDeathOnlyVibratesAndLogs) {
    HitRig r;
    LogCapture log;
    r.touch("Ball");
    r.g.seconds(0.5f);
    r.touch("Ball");
    EXPECT_EQ(r.g.haptics.events.size(), 2u);
    int lines = 0;
    // rfind with position 0 matches at the start of the line alone, so this counts lines that
    // begin with the text.
    for (const auto& l : log.lines()) lines += l.rfind("Start Position...", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 2);
    // Had the second hit restarted the death, it would last until about 2.5 s and the runner would
    // still be down here.
    r.g.seconds(1.55f);  // 2.05 s after the first hit
    EXPECT_FALSE(r.p().IS_DEAD_ANIM) << "one death sequence, timed from the first hit";
    EXPECT_EQ(r.g.audio.plays("Death"), 1);
}

TEST(RunnerHits, CentringTriggerGlidesToTheCentreAndHoldsItThere) {
    HitRig r;
    // The glide works on startPos.x and the runner's x follows it, so this puts the runner off
    // centre.
    r.p().startPos.x = 1.0f;
    GameObject& gate = r.g.world.createObject("Centre");
    gate.tag = "IS_CENTER";
    BoxCollider& volume = gate.addComponent<BoxCollider>();
    volume.setTrigger(true);
    r.p().OnTriggerEnter(volume);
    EXPECT_TRUE(r.p().IS_Center);
    // A complete step to the right, which would normally glide to x = 1; IS_Center has to win over
    // it.
    r.p().S_POS = 1;
    r.p().Right_Swipe = r.p().Swipe_Step = true;
    r.g.seconds(1.0f);
    EXPECT_NEAR(r.runner.position().x, 0.0f, 1e-3f) << "after centring, steps glide only to 0";
}

}  // namespace
}  // namespace bl::test
