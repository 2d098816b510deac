/*
 * Drives rigid bodies through a small scripted world and compares velocity, position, sleep state
 * and logged contact lines with values worked out by hand. A test places objects, changes
 * components or transforms from code, advances the rig by a counted number of steps, then reads
 * the outcome back through the same components. Several tests run a step before acting, because
 * the first step is what builds the physics body, and behaviour before and after that point is
 * checked separately. World gravity is static and outlives a rig, so a test that changes it must
 * put it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/log.h"
#include "tests/runtime/physics/physics_rig.h"

namespace bl::test {
namespace {

// Each mode on a 2-unit mass, without gravity: what the velocity is right after the call and
// after one step.
TEST(RigidbodyForces, ModesScaleByMassAndTimeAsDocumented) {
    struct Case {
        ForceMode mode;
        float atOnce, afterStep;
    };
    // Must equal the rig's step length, since the expected values are built from it: a force of 10
    // on mass 2 gives 10 / 2 * 0.02 = 0.1 after a step, an acceleration of 10 gives 0.2 whatever
    // the mass.
    const float dt = 0.02f;
    for (const Case& c :
         {Case{ForceMode::Force, 0.0f, 10.0f / 2.0f * dt},
          Case{ForceMode::Acceleration, 0.0f, 10.0f * dt}, Case{ForceMode::Impulse, 5.0f, 5.0f},
          Case{ForceMode::VelocityChange, 10.0f, 10.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsRig rig;
        Rigidbody& rb = rig.ball("Ball", {0, 0, 0});
        rb.mass = 2.0f;
        rb.useGravity = false;
        // Builds the body first, so the next read shows what AddForce does to a live body; a call
        // before that point has its own test below.
        rig.steps(1);
        rb.AddForce({10, 0, 0}, c.mode);
        // Force and Acceleration still read 0 here because they act during the step; Impulse (10 /
        // 2 = 5) and VelocityChange (10) show at once.
        EXPECT_NEAR(rb.velocity().x, c.atOnce, 1e-5f);
        rig.steps(1);
        EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f);
        rig.steps(1);  // a force lasts one step only
        EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f);
    }
}

TEST(RigidbodyForces, ImpulseGivenBeforeTheBodyIsBuiltIsKept) {
    PhysicsRig rig;
    Rigidbody& rb = rig.ball("Ball", {0, 0, 0});
    rb.useGravity = false;
    rb.AddForce({0, 0, 3}, ForceMode::Impulse);
    rig.steps(1);
    EXPECT_NEAR(rb.velocity().z, 3.0f, 1e-5f);
    // The kept impulse counts for the whole first step: 3 * 0.02 = 0.06 units, not a step late.
    EXPECT_NEAR(rb.transform().position().z, 3.0f * 0.02f, 1e-5f);
}

TEST(RigidbodyForces, KinematicBodyIgnoresForces) {
    PhysicsRig rig;
    Rigidbody& rb = rig.ball("Ball", {0, 0, 0});
    rb.isKinematic = true;
    rig.steps(1);
    rb.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    rig.steps(5);
    EXPECT_EQ(rb.transform().position(), (Vector3{0, 0, 0}));
}

// A ball dropped on a slope that falls away along +x: a frozen x stays exactly where it was.
TEST(RigidbodyConstraints, FrozenAxesStayPut) {
    struct Case {
        const char* name;
        RigidbodyConstraints constraints;
        bool xMoves;
    };
    for (const Case& c : {Case{"free", RigidbodyConstraints::None, true},
                          Case{"x frozen", RigidbodyConstraints::FreezePositionX, false},
                          Case{"all frozen", RigidbodyConstraints::FreezeAll, false}}) {
        SCOPED_TRACE(c.name);
        PhysicsRig rig;
        BoxCollider& slope = rig.box("Slope", {0, 0, 0}, {20, 1, 20});
        slope.transform().setEulerAngles({0, 0, -20});
        GameObject& g = rig.object("Cube", {0, 2, 0});
        g.addComponent<BoxCollider>();
        Rigidbody& rb = g.addComponent<Rigidbody>();
        // Rotation is frozen in all three cases, so the tilted contact cannot turn the cube and
        // its rotation can be compared exactly.
        rb.constraints = c.constraints | RigidbodyConstraints::FreezeRotation;
        rig.steps(100);
        const Vector3 p = g.transform().position();
        // Compared with exactly 0, without a tolerance: even a rounding-sized drift along a frozen
        // axis fails.
        EXPECT_EQ(p.x != 0.0f, c.xMoves) << p.x;
        EXPECT_EQ(g.transform().rotation(), Quaternion::identity());
        if (c.constraints == RigidbodyConstraints::FreezeAll) {
            // With every axis frozen gravity has no effect either, so the cube hangs at its start
            // height and never reaches the slope.
            EXPECT_EQ(p, (Vector3{0, 2, 0}));
        }
    }
}

TEST(RigidbodyConstraints, UnfreezingJustBeforeAnImpulseLetsItAct) {
    PhysicsRig rig;
    Rigidbody& rb = rig.ball("Ball", {0, 0, 0});
    rb.useGravity = false;
    rb.constraints = RigidbodyConstraints::FreezePosition;
    rig.steps(2);
    rb.constraints = RigidbodyConstraints::None;
    // No step runs between lifting the freeze and this call, so the new constraints must already
    // count here; otherwise the impulse would be lost to the old ones.
    rb.AddForce({0, 0, 4}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().z, 4.0f, 1e-5f);
}

TEST(RigidbodySwitches, KinematicSwitchAtRuntime) {
    PhysicsRig rig;
    Rigidbody& rb = rig.ball("Ball", {0, 5, 0});
    rb.isKinematic = true;
    rig.steps(10);
    EXPECT_EQ(rb.transform().position().y, 5.0f);
    rb.isKinematic = false;
    rig.steps(10);
    EXPECT_LT(rb.transform().position().y, 4.9f);
    // The ball is falling when it is switched back, so the exact comparison below also shows that
    // its old speed does not carry it on.
    rb.isKinematic = true;
    const float y = rb.transform().position().y;
    rig.steps(10);
    EXPECT_EQ(rb.transform().position().y, y);
}

TEST(RigidbodySwitches, DetectCollisionsOffFallsThroughSilently) {
    PhysicsRig rig;
    rig.box("Ground", {0, 0, 0}, {10, 1, 10});
    Rigidbody& rb = rig.ball("Ball", {0, 2, 0});
    rb.detectCollisions = false;
    rig.record(rb.gameObject());
    rig.steps(60);
    // Well below the ground's underside at -0.5, so the ball has passed right through and is not
    // merely sunk into it.
    EXPECT_LT(rb.transform().position().y, -2.0f);
    EXPECT_TRUE(rig.log.empty());
}

TEST(RigidbodySwitches, GravitySwitchAndWorldGravity) {
    PhysicsRig rig;
    Rigidbody& floating = rig.ball("Floating", {0, 0, 0});
    floating.useGravity = false;
    Rigidbody& falling = rig.ball("Falling", {5, 0, 0});
    rig.steps(10);
    EXPECT_EQ(floating.transform().position(), (Vector3{0, 0, 0}));
    EXPECT_LT(falling.transform().position().y, 0.0f);

    const Vector3 before = Physics::gravity();
    Physics::setGravity({0, 0, 9.81f});
    const float z = falling.transform().position().z;
    rig.steps(10);
    // Restored before the checks, so later tests start from the usual gravity whatever the checks
    // say.
    Physics::setGravity(before);
    EXPECT_GT(falling.transform().position().z, z + 0.1f);
    EXPECT_EQ(floating.transform().position(), (Vector3{0, 0, 0}));
}

TEST(RigidbodySleep, RestingBodySleepsAndWakes) {
    PhysicsRig rig;
    rig.box("Ground", {0, 0, 0}, {10, 1, 10});
    GameObject& g = rig.object("Crate", {0, 1.5f, 0});
    g.addComponent<BoxCollider>();
    Rigidbody& rb = g.addComponent<Rigidbody>();
    // The crate's bottom starts at 1.0, half a unit above the ground's top; 0.2 s is too short to
    // fall that far, so it is still in the air and awake.
    rig.steps(10);
    EXPECT_FALSE(rb.IsSleeping());
    rig.steps(250);
    EXPECT_TRUE(rb.IsSleeping());
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
    rb.setVelocity({0, 3, 0});  // a velocity wakes it as well
    rig.steps(5);
    // At rest the crate's centre is at 1.0; 3 units/s for 0.1 s lifts it by a little under 0.3. A
    // body still asleep would stay at 1.0.
    EXPECT_GT(g.transform().position().y, 1.1f);
}

// Moving a static floor by code wakes what sleeps on it (Bullet alone would leave it hanging),
// and bodies nowhere near the move sleep on.
TEST(RigidbodySleep, MovingAStaticFloorWakesWhatRestsOnIt) {
    PhysicsRig rig;
    BoxCollider& floor = rig.box("Floor", {0, 0, 0}, {4, 1, 4});
    rig.box("Far_Floor", {20, 0, 0}, {4, 1, 4});
    GameObject& crate = rig.object("Crate", {0, 1.5f, 0});
    crate.addComponent<BoxCollider>();
    Rigidbody& rb = crate.addComponent<Rigidbody>();
    GameObject& far = rig.object("Far_Crate", {20, 1.5f, 0});
    far.addComponent<BoxCollider>();
    Rigidbody& farRb = far.addComponent<Rigidbody>();
    rig.steps(260);
    // Both must really be asleep first, or the checks after the move would prove nothing about
    // waking.
    ASSERT_TRUE(rb.IsSleeping());
    ASSERT_TRUE(farRb.IsSleeping());

    floor.transform().setPosition({0, -3, 0});
    rig.steps(30);
    EXPECT_LT(crate.transform().position().y, 0.5f) << "the crate falls after its floor";
    EXPECT_TRUE(farRb.IsSleeping());
}

// Two colliders on one body: they fall together, and contacts and casts name the part met.
TEST(CompoundBody, PartsMoveTogetherAndAreNamedInContacts) {
    PhysicsRig rig;
    rig.box("Ground", {0, 0, 0}, {10, 1, 10});
    GameObject& body = rig.object("Body", {0, 3, 0});
    body.addComponent<BoxCollider>().setSize({1, 0.2f, 1});
    GameObject& leg = rig.world.createObject("Leg", &body.transform());
    leg.transform().setLocalPosition({0, -1, 0});
    leg.addComponent<BoxCollider>().setSize({0.2f, 1, 0.2f});
    Rigidbody& rb = body.addComponent<Rigidbody>();
    // Keeps the body from tipping over on its narrow leg, which would spoil the heights below.
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    rig.record(leg);
    rig.steps(120);
    // The leg's foot (1.5 below the body's origin) stands on the ground's top at 0.5.
    EXPECT_NEAR(body.transform().position().y, 2.0f, 0.02f);
    EXPECT_NEAR(leg.transform().position().y, 1.0f, 0.02f);
    EXPECT_EQ(rig.log, std::vector<std::string>{"Leg collision enter Ground"});
    RaycastHit hit;
    // At y = 1 the ray passes through the leg (0.5 to 1.5) and under the upper box (1.9 to 2.1),
    // so only the leg can be met.
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform()->gameObject().name, "Leg");
    // The leg has no rigidbody of its own; the hit names the one on its parent.
    EXPECT_EQ(hit.rigidbody(), &rb);
}

TEST(RigidbodyTransform, CodeTeleportsADynamicBody) {
    PhysicsRig rig;
    rig.box("Ground", {0, 0, 0}, {10, 1, 10});
    Rigidbody& rb = rig.ball("Ball", {0, 0.8f, 0});
    rig.steps(30);
    // The new position must win over the simulated one, not be overwritten by it on the next step;
    // a single step of falling takes off only a few millimetres.
    rb.transform().setPosition({3, 4, 0});
    rig.steps(1);
    EXPECT_NEAR(rb.transform().position().x, 3.0f, 1e-5f);
    EXPECT_GT(rb.transform().position().y, 3.9f);
}

// A collider off its object's origin: the object rests and is teleported by that offset.
TEST(RigidbodyTransform, BodyWithAnOffsetColliderKeepsItsObjectWhereTheOffsetSays) {
    PhysicsRig rig;
    rig.box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& g = rig.object("Ball", {0, 3, 0});
    auto& sphere = g.addComponent<SphereCollider>();
    sphere.setRadius(0.5f);
    sphere.setCenter({0, 1, 0});
    Rigidbody& rb = g.addComponent<Rigidbody>();
    // A rolling sphere would swing the object's origin around the sphere's centre, and the resting
    // height would no longer follow from the offset alone.
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    rig.steps(100);
    EXPECT_NEAR(g.transform().position().y, -0.5f, 0.02f);  // the sphere's bottom on the ground
    g.transform().setPosition({3, 1, 0});
    rig.steps(1);
    EXPECT_NEAR(g.transform().position().x, 3.0f, 1e-5f);
    EXPECT_GT(g.transform().position().y, 0.9f);
}

// A 0.05-unit ball at 150 units/s covers 3 units a step: it must still meet a 0.1-unit target.
TEST(ContinuousCollision, FastSmallBallHitsThinTarget) {
    PhysicsRig rig;
    BoxCollider& target = rig.box("Target", {0, 0, 10}, {2, 2, 0.1f});
    Rigidbody& rb = rig.ball("Shot", {0, 0, 0}, 0.05f);
    rb.useGravity = false;
    rig.record(target.gameObject());
    rig.steps(1);
    // Positions sampled once a step would be about 3, 6, 9, 12, while the target fills only 9.95
    // to 10.05: checking overlap at the end of each step would miss it.
    rb.setVelocity({0, 0, 150});
    rig.steps(10);
    EXPECT_LT(rb.transform().position().z, 10.0f);
    ASSERT_FALSE(rig.log.empty());
    EXPECT_EQ(rig.log.front(), "Target collision enter Shot");
}

// Builds a fresh world and returns each ball's position after each step, 200 * 8 = 1600 samples.
// The balls start 0.5 apart (0.3 across, 0.4 up) above a slope tilted on two axes, while a
// kinematic box sweeps from x = -4 to 6, so that many contacts have to be solved in the same order
// for two runs to agree.
std::vector<Vector3> simulate() {
    PhysicsRig rig;
    BoxCollider& slope = rig.box("Slope", {0, 0, 0}, {20, 1, 20});
    slope.transform().setEulerAngles({10, 0, -15});
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 8; ++i)
        balls.push_back(&rig.ball("B", {i * 0.3f - 1.0f, 2.0f + i * 0.4f, 0}));
    GameObject& pusher = rig.object("Pusher", {-4, 1, 0});
    pusher.addComponent<BoxCollider>().setSize({1, 2, 6});
    pusher.addComponent<Rigidbody>().isKinematic = true;
    std::vector<Vector3> trace;
    for (int s = 0; s < 200; ++s) {
        pusher.transform().Translate({0.05f, 0, 0});
        rig.steps(1);
        for (Rigidbody* b : balls) trace.push_back(b->transform().position());
    }
    return trace;
}

TEST(Determinism, IdenticalRunsGiveIdenticalPositions) {
    const std::vector<Vector3> a = simulate();
    const std::vector<Vector3> b = simulate();
    ASSERT_EQ(a.size(), b.size());
    // Exact equality on purpose, as a tiny difference grows with further contacts. Stops at the
    // first mismatch, whose index gives step i / 8 and ball i % 8: sample 21 is ball 5 in step 2.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "sample " << i;
}

TEST(NonFiniteGuard, BadPoseAndVelocityAreReportedAndKeptOut) {
    PhysicsRig rig;
    LogCapture capture;
    GameObject& mover = rig.object("Mover", {0, 0, 0});
    mover.addComponent<BoxCollider>();
    Rigidbody& rb = mover.addComponent<Rigidbody>();
    rb.isKinematic = true;
    // Gives Bullet a finite pose at the origin to fall back on before the bad one arrives.
    rig.steps(1);
    mover.transform().setPosition({NAN, 0, 0});
    rig.steps(3);
    EXPECT_TRUE(capture.contains("\"Mover\" has a non-finite position"));
    EXPECT_EQ(capture.lines().size(), 1u);  // once, not every step
    // Bullet still has the last sound pose.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), 10.0f));

    Rigidbody& ball = rig.ball("Ball", {5, 0, 0});
    ball.useGravity = false;
    // Builds the ball at rest, so the values below meet a live body whose velocity is exactly 0.
    rig.steps(1);
    ball.setVelocity({0, INFINITY, 0});
    ball.AddForce({NAN, 0, 0}, ForceMode::Impulse);
    rig.steps(1);
    EXPECT_TRUE(capture.contains("\"Ball\" has a non-finite velocity"));
    EXPECT_TRUE(capture.contains("\"Ball\" has a non-finite force"));
    // Without gravity nothing else changes the velocity, so exactly 0 means both bad inputs were
    // dropped, neither stored nor clamped to some large number.
    EXPECT_EQ(ball.velocity(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(ball.transform().position().isFinite());
}

}  // namespace
}  // namespace bl::test
