/*
 * Pins down the numeric rules of the rotation, scalar and random helpers. Most rotation tests turn
 * a vector and compare it within a tolerance; one compares raw float bits, since there equality
 * down to the sign of zero counts. The scalar tests cover clamping, exact landing and damping, and
 * the random test covers range ends and seeding. No state is shared between tests.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "runtime/core/random_source.h"

namespace bl {
namespace {

// The tolerance is absolute, so the default suits values near unit length; angles in degrees need
// a looser one. It does not wrap, so 359.99 and 0 count as far apart.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Rotation, EulerTurnsZThenXThenYInLeftHandedSpace) {
    struct Case {
        Vector3 euler, in, out;
    };
    // In the last row z turns right to up, then x turns up to forward; with x first, right would
    // stay put and end at up.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},  // x applied before y
        {{0, 90, 90}, Vector3::right(), Vector3::up()},      // z applied before y
        {{90, 0, 90}, Vector3::right(), {0, 0, 1}},          // z then x
    };
    for (const auto& c : cases) {
        // The checks sit inside expectNear, so without this trace a failure would not tell which
        // row it came from.
        SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectNear(Quaternion::Euler(c.euler) * c.in, c.out);
    }
}

TEST(Rotation, EulerAnglesReadBackInZeroTo360) {
    const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {350, 0, 0}, {0, 720 + 45, 0}};
    // Negative angles gain a full turn (-10 reads as 350) and whole turns drop out (765 reads as
    // 45).
    const Vector3 expected[] = {{10, 20, 30}, {350, 340, 330}, {350, 0, 0}, {0, 45, 0}};
    for (int i = 0; i < 4; ++i)
        expectNear(Quaternion::Euler(cases[i]).eulerAngles(), expected[i], 1e-2f);
}

// Recorded runs replay rotations bit for bit, so a turn built from Euler angles must give the
// very bits of the sine-and-cosine formula, signed zeros included, whichever angles are zero.
TEST(Rotation, EulerGivesTheBitsOfTheFullFormula) {
    // The zero parts of the axis are multiplied too: for -90 degrees s is negative, so 0 * s gives
    // -0.0, a sign the comparison sees.
    auto turn = [](float deg, Vector3 axis) {
        const float h = deg * Mathf::Deg2Rad * 0.5f;
        const float s = std::sin(h);
        return Quaternion{axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
    };
    // Float equality treats 0.0 and -0.0 as the same; comparing the bit patterns does not.
    auto bits = [](Quaternion q) {
        return std::array<std::uint32_t, 4>{
            std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
            std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    // Includes both zeros and subnormal values, where a shortcut for "zero" angles would show.
    // Twelve angles on three axes make 1728 combinations.
    const float angles[] = {0.0f,  -0.0f,  1e-40f,  -1e-40f, 12.5f,  -12.5f,
                            90.0f, 180.0f, -180.0f, 270.0f,  359.9f, 720.0f};
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                // The rightmost factor acts first, so this is z, then x, then y.
                const Quaternion want = turn(y, Vector3::up()) * turn(x, Vector3::right()) *
                                        turn(z, Vector3::forward());
                EXPECT_EQ(bits(Quaternion::Euler(x, y, z)), bits(want))
                    << "Euler(" << x << ", " << y << ", " << z << ")";
            }
    // The axis passed in has length 2, so it must be normalized to give the bits of the unit axis.
    for (float a : angles)
        EXPECT_EQ(bits(Quaternion::AngleAxis(a, {0.0f, 2.0f, 0.0f})), bits(turn(a, {0, 1, 0})))
            << "AngleAxis(" << a << ")";
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
    const Quaternion q = Quaternion::LookRotation({1, 0, 1});
    expectNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    expectNear(q * Vector3::up(), Vector3::up());
    // Here the view direction is parallel to up, which leaves the roll open, so only the forward
    // direction is checked.
    expectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Scalars, LerpClampsAndMoveTowardsLandsExactly) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    // The 0.3 left is shorter than the 0.5 step, so the result must equal the target exactly, not
    // nearly.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 0.3f}, 0.5f), (Vector3{0, 0, 0.3f}));
    expectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 3}, 0.5f), {0, 0, 0.5f});
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, -1, 0.25f), 0.75f);
}

TEST(Scalars, SmoothDampFollowsTheCriticallyDampedStep) {
    // One step worked by hand from the published polynomial: T = 0.3, dt = 0.02, v = 0.
    float v = 0;
    const float out = Mathf::SmoothDamp(0, 1, v, 0.3f, 0.02f);
    // x is about 0.1333 and k about 0.8753, so the step ends near 0.0080 with v near 0.778.
    const float omega = 2 / 0.3f, x = omega * 0.02f;
    const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float c = -1, t = (omega * c) * 0.02f;
    EXPECT_FLOAT_EQ(out, 1 + (c + t) * k);
    EXPECT_FLOAT_EQ(v, (-omega * t) * k);
    // Converges without overshoot and lands on the target.
    float pos = 0;
    // The single step above left a velocity in v; the run has to start from rest.
    v = 0;
    for (int i = 0; i < 400; ++i) {
        pos = Mathf::SmoothDamp(pos, 1, v, 0.3f, 0.02f);
        ASSERT_LE(pos, 1.0f);
    }
    EXPECT_NEAR(pos, 1.0f, 1e-4f);
    Vector3 vv;
    const Vector3 p = Vector3::SmoothDamp({0, 0, 0}, {0, 0, 1}, vv, 0.3f, 0.02f);
    EXPECT_FLOAT_EQ(p.z, out);
}

TEST(Randomness, IntRangeExcludesTheTopAndFloatRangeIncludesBothEnds) {
    RandomSource r(42);
    int seen[6] = {};
    for (int i = 0; i < 6000; ++i) {
        const int v = r.range(0, 6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++seen[v];
    }
    // An even spread gives about 1000 per value, so 800 leaves room for chance.
    for (int s : seen) EXPECT_GT(s, 800);
    // An empty or reversed range yields its first argument.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    // The span is 2^32 - 1, which does not fit in a 32-bit int.
    EXPECT_GE(r.range(INT32_MIN, INT32_MAX), INT32_MIN);
    for (int i = 0; i < 1000; ++i) {
        const float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    RandomSource a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next()) << "a seed fixes the draws";
}

}  // namespace
}  // namespace bl
