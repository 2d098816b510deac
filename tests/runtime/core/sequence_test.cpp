/*
 * Steps a World frame by frame and checks when sequences, repeating calls and delayed destroys
 * fire on its scaled clock, and that stopping the owner ends them. Small behaviours start their
 * work in Start, which runs during a step, so waits count from that frame and not from creation.
 * The fixture destroys the world after each test and then checks that no coroutine local is left
 * alive.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "runtime/core/world.h"

namespace bl {
namespace {

// Counts live coroutine locals, so a cancelled frame that leaks (or is destroyed twice) shows.
struct Tracked {
    // Never reset between tests, so a leak in one also upsets the counts of those after it.
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() { --alive; }
    // A copy would not be counted when made but would be when destroyed, driving the count too
    // low.
    Tracked(const Tracked&) = delete;
};

// Start reads steps and wait, so a test has to change them before the first frame it steps.
class Stepper : public Behaviour {
  public:
    std::vector<double> resumedAt;  // scaled time at each resume
    int steps = 3;
    float wait = 0.1f;
    bool deactivateSelfMidway = false;
    void Start() override { StartSequence(run(steps, wait)); }
    Sequence run(int n, float seconds) {
        // Lives in the coroutine frame across every suspension, so it goes away when the sequence
        // finishes or its frame is destroyed.
        Tracked guard;
        for (int i = 0; i < n; ++i) {
            co_await Seconds(seconds);
            resumedAt.push_back(gameObject().world().time());
            // This cancels the sequence that is running this very line; control still returns here
            // and goes on to the next co_await, which must not resume.
            if (deactivateSelfMidway && i == 0) gameObject().setActive(false);
        }
    }
};

struct Sequences : ::testing::Test {
    // Held by pointer so that TearDown can destroy the world before counting. It is declared
    // before the reference that is initialized from it.
    std::unique_ptr<World> owned = std::make_unique<World>();
    World& world = *owned;
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    void TearDown() override {
        owned.reset();  // tearing the world down must free every suspended frame
        EXPECT_EQ(Tracked::alive, 0) << "coroutine frames leaked";
    }
};

TEST_F(Sequences, WaitsCountScaledTimeAndResumeInTheFirstFrameThatReachesIt) {
    Stepper& s = world.createObject("S").addComponent<Stepper>();
    frames(1);  // Start at t = 1/60 begins the first wait
    frames(5);
    EXPECT_TRUE(s.resumedAt.empty());
    frames(1);  // six frames of 1/60 s: exactly 0.1 s later
    ASSERT_EQ(s.resumedAt.size(), 1u);
    EXPECT_NEAR(s.resumedAt[0], 7.0 / 60.0, 1e-6);
    // The remaining waits end at 13/60 and 19/60 s, and this reaches frame 19.
    frames(12);
    EXPECT_EQ(s.resumedAt.size(), 3u);
    EXPECT_EQ(world.scheduler().liveJobs(), 0u) << "a finished sequence is released";
}

TEST_F(Sequences, TimeScaleZeroHoldsEveryWait) {
    Stepper& s = world.createObject("S").addComponent<Stepper>();
    frames(1);
    world.setTimeScale(0.0f);
    frames(600);
    EXPECT_TRUE(s.resumedAt.empty());
    world.setTimeScale(1.0f);
    // No part of the wait passed while time stood still, so all six frames are still needed.
    frames(6);
    EXPECT_EQ(s.resumedAt.size(), 1u);
}

TEST_F(Sequences, DeactivatingOrDestroyingTheOwnerCancelsAndFreesTheFrame) {
    Stepper& a = world.createObject("A").addComponent<Stepper>();
    Stepper& b = world.createObject("B").addComponent<Stepper>();
    frames(1);
    EXPECT_EQ(Tracked::alive, 2);
    a.gameObject().setActive(false);
    // Deactivating frees the frame at once, whereas the destroy below is checked after a step.
    EXPECT_EQ(Tracked::alive, 1);
    Destroy(b.gameObject());
    frames(1);
    EXPECT_EQ(Tracked::alive, 0);
    a.gameObject().setActive(true);  // Start does not run twice, so nothing restarts
    frames(60);
    EXPECT_TRUE(a.resumedAt.empty());
}

TEST_F(Sequences, OwnerDeactivatedFromInsideItsOwnSequenceStopsThere) {
    Stepper& s = world.createObject("S").addComponent<Stepper>();
    s.deactivateSelfMidway = true;
    // Half a second would be enough for all three waits, so a single entry shows the cancellation.
    frames(30);
    EXPECT_EQ(s.resumedAt.size(), 1u);
    EXPECT_EQ(world.scheduler().liveJobs(), 0u);
}

class Ordered : public Behaviour {
  public:
    // Points at a vector local to the test, so it is set before the first frame and cleared before
    // that vector goes away.
    static inline std::vector<std::string>* log = nullptr;
    float first = 0.1f;
    void Start() override { StartSequence(run(first)); }
    Sequence run(float w) {
        co_await Seconds(w);
        log->push_back(gameObject().name);
    }
};

TEST_F(Sequences, DueSequencesResumeInTheOrderTheirWaitsBegan) {
    std::vector<std::string> log;
    Ordered::log = &log;
    // C comes first in scene order but begins its wait a frame after B and A; all three come
    // due in the same frame.
    Ordered& c = world.createObject("C").addComponent<Ordered>();
    // While disabled, C does not get its Start call, which delays its wait by a frame.
    c.setEnabled(false);
    Ordered& b = world.createObject("B").addComponent<Ordered>();
    Ordered& a = world.createObject("A").addComponent<Ordered>();
    b.first = a.first = 0.1f;
    // B and A wait from 1/60 s for 6/60 s; C waits from 2/60 s for 5/60 s. All are due at 7/60 s.
    c.first = 0.1f - 1.0f / 60.0f;
    frames(1);
    c.setEnabled(true);
    frames(5);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "C"}));
    Ordered::log = nullptr;
}

class Repeater : public Behaviour {
  public:
    std::vector<double> firedAt;
    void Start() override { InvokeRepeating<&Repeater::Tick>(0.5f, 0.25f); }
    void Tick() { firedAt.push_back(gameObject().world().time()); }
};

TEST_F(Sequences, RepeatsFireAtFirstDelayThenEveryPeriodAndStopWithTheOwner) {
    Repeater& r = world.createObject("R").addComponent<Repeater>();
    world.step(0.05f);  // Start at t = 0.05
    // The third call falls due in the last of these frames.
    frames(20, 0.05f);  // to t = 1.05
    ASSERT_EQ(r.firedAt.size(), 3u);
    EXPECT_NEAR(r.firedAt[0], 0.55, 1e-6);
    EXPECT_NEAR(r.firedAt[1], 0.80, 1e-6);
    EXPECT_NEAR(r.firedAt[2], 1.05, 1e-6);
    r.gameObject().setActive(false);
    frames(20, 0.05f);
    EXPECT_EQ(r.firedAt.size(), 3u);
}

TEST_F(Sequences, DelayedDestroyUsesTheScaledClock) {
    GameObject& g = world.createObject("G");
    Ref<GameObject> ref(g);
    Destroy(g, 1.0f);
    world.setTimeScale(0.0f);
    frames(120);
    EXPECT_TRUE(ref);
    world.setTimeScale(1.0f);
    // Sixty frames make up the second, plus one to spare.
    frames(61);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace bl
