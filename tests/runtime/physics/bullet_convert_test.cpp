#include "runtime/physics/bullet_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bl::test {
namespace {

// The pose check runs on every body after every step; whatever it is built from, it must say
// "finite" exactly when std::isfinite says so of every component.
TEST(BulletConvert, FiniteMeansEveryComponentFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float values[] = {0.0f, -0.0f, 1.0f, -3.5f, big, -big, tiny, -tiny, inf, -inf, nan};
    for (float a : values) {
        for (float b : values) {
            const bool expected = std::isfinite(a) && std::isfinite(b);
            // The odd one out at each place of a vector and of a pose.
            for (int at = 0; at < 3; ++at) {
                btVector3 v(b, b, b);
                v[at] = a;
                EXPECT_EQ(isFinite(v), expected) << "vector " << a << " at " << at << ", " << b;
                EXPECT_EQ(isFinite(v, btQuaternion(b, b, b, b)), expected)
                    << "origin " << a << " at " << at << ", " << b;
            }
            for (int at = 0; at < 4; ++at) {
                float q[4] = {b, b, b, b};
                q[at] = a;
                EXPECT_EQ(isFinite(btVector3(b, b, b), btQuaternion(q[0], q[1], q[2], q[3])),
                          expected)
                    << "rotation " << a << " at " << at << ", " << b;
            }
        }
    }
}

}  // namespace
}  // namespace bl::test
