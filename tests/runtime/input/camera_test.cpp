// The camera's mapping between pixels and the world, and how the main camera is found.
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/world.h"

namespace bl {
namespace {

// Compares each component by itself against an absolute tolerance, so callers choose one that
// suits the unit, pixels or world distance.
void expectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct CameraWorld : ::testing::Test {
    World world;
    // Every call adds one more camera to the same world and leaves the earlier ones in place.
    // Tests that pose several cameras therefore use the returned reference, and the order of calls
    // is the scene order that Camera::main goes by.
    Camera& camera(Vector3 position, Vector3 euler, const char* tag = "MainCamera") {
        GameObject& g = world.createObject("cam");
        g.tag = tag;
        g.transform().setPosition(position);
        g.transform().setEulerAngles(euler);
        return g.addComponent<Camera>();
    }
};

// Without a window the screen has this fixed size. The pixel numbers in the tests below, such as
// the centre at (540, 960), depend on it.
TEST_F(CameraWorld, HeadlessScreenIsAnUprightPhone) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Camera& c = camera({}, {});
    EXPECT_FLOAT_EQ(c.aspect(), 1080.0f / 1920.0f);
}

TEST_F(CameraWorld, ScreenEdgesMeetTheFieldOfView) {
    Camera& c = camera({}, {});                                 // at the origin looking down +z
    // tan(30°) * 10 is about 5.77, and times the aspect of 0.5625 the half width is about 3.25.
    // The field of view is thus vertical, and 60 degrees is the default of a new camera.
    const float up = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;  // half of 60 degrees at depth 10
    const float right = up * c.aspect();
    // A pixel's z is the depth in front of the camera, and y counts from the bottom, so the point
    // at +up lands on 1920.
    struct Case {
        Vector3 world, pixel;
    } cases[] = {
        {{0, 0, 10}, {540, 960, 10}},
        {{0, up, 10}, {540, 1920, 10}},
        {{right, -up, 10}, {1080, 0, 10}},
        {{-right, 0, 10}, {0, 960, 10}},
    };
    for (const auto& k : cases) {
        // The two tolerances are about equally strict: at depth 10 the 1920 pixels span about 11.5
        // units, or 166 pixels a unit, so 1e-4 units is close to 0.017 pixels.
        expectNear(c.WorldToScreenPoint(k.world), k.pixel, 1e-2f, "world to screen");
        expectNear(c.ScreenToWorldPoint(k.pixel), k.world, 1e-4f, "screen to world");
    }
    EXPECT_LT(c.WorldToScreenPoint({0, 0, -4}).z, 0.0f) << "behind the camera";
    // This point has depth 0, where dividing by the depth would give infinity.
    const Vector3 inPlane = c.WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(inPlane.isFinite()) << "a point beside the camera must not give infinities";
}

TEST_F(CameraWorld, PixelsWorldPointsAndRaysAgreeForAnyPose) {
    struct Pose {
        Vector3 position, euler;
    } poses[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 4, -6}, {20, 0, 0}},  // a follow camera looking down at the track
        {{3, -2, 50}, {-15, 130, 10}},
        {{-1, 7, 2}, {80, 270, 0}},
    };
    // Two opposite corners, the centre and an arbitrary pixel, at depths from 0.5 to 100, so an
    // error that grows with distance or towards the edges shows up.
    const Vector3 pixels[] = {{0, 0, 5}, {540, 960, 0.5f}, {1080, 1920, 30}, {123, 1700, 100}};
    for (const auto& pose : poses) {
        Camera& c = camera(pose.position, pose.euler);
        for (const Vector3& px : pixels) {
            const Vector3 w = c.ScreenToWorldPoint(px);
            expectNear(c.WorldToScreenPoint(w), px, 2e-2f, "round trip");
            // The ray through the pixel passes through that world point.
            const Ray ray = c.ScreenPointToRay(px);
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
            const Vector3 toPoint = w - ray.origin;
            // The direction has length 1, so the dot product is the distance along the ray to its
            // closest approach to w. Whatever difference is left is how far the ray misses the
            // point.
            const float along = Vector3::Dot(toPoint, ray.direction);
            // The tolerance grows with depth, to 0.1 at depth 100, because float error does too;
            // the max keeps it at 1e-3 for depths under 1.
            expectNear(ray.GetPoint(along), w, 1e-3f * std::max(1.0f, px.z), "ray through point");
        }
        // The centre ray starts on the near plane and looks straight ahead.
        const Ray centre = c.ScreenPointToRay({540, 960, 0});
        const Transform& t = c.transform();
        expectNear(centre.direction, t.forward(), 1e-5f, "centre direction");
        expectNear(centre.origin, t.position() + t.forward() * c.nearClipPlane, 1e-4f,
                   "centre origin");
    }
}

TEST_F(CameraWorld, ScreenRefusesSizesThatAreNotPositive) {
    EXPECT_FALSE(Screen::setSize(0, 100));
    // Refusal must leave the old size fully in place, including the width that was valid in this
    // call.
    EXPECT_FALSE(Screen::setSize(100, -1));
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    ASSERT_TRUE(Screen::setSize(800, 600));
    Camera& c = camera({}, {});
    EXPECT_EQ(c.pixelWidth(), 800);
    expectNear(c.WorldToScreenPoint({0, 0, 3}), {400, 300, 3}, 1e-3f, "centre of a new size");
    // The size is static and outlives this test's world, so it has to be put back for the tests
    // that expect 1080 by 1920.
    ASSERT_TRUE(Screen::setSize(1080, 1920));
}

TEST_F(CameraWorld, MainIsTheFirstLiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = camera({}, {}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr) << &untagged;
    // Both this camera and the disabled one come before `first` in the scene with the right tag,
    // so main has to pass over them and not stop at the first tag it meets.
    Camera& inactive = camera({}, {});
    inactive.gameObject().setActive(false);
    Camera& disabled = camera({}, {});
    disabled.setEnabled(false);
    Camera& first = camera({}, {});
    camera({}, {});
    EXPECT_EQ(Camera::main(), &first);
    inactive.gameObject().setActive(true);
    EXPECT_EQ(Camera::main(), &inactive) << "scene order decides, not activation order";
}

// Uses no fixture, so no World exists here and main must cope without a scene to search.
TEST(CameraWithoutWorld, MainIsNull) {
    EXPECT_EQ(Camera::main(), nullptr);
}

// An empty result means the camera is accepted. Fields of view of 0 and 180 make the tangent of
// the half angle zero or unbounded, and equal planes leave no depth range to divide by.
TEST(CameraValidate, RefusesUnsoundProjections) {
    struct Case {
        float fov, nearPlane, farPlane;
        bool ok;
    } cases[] = {
        {60, 0.3f, 1000, true},      {0, 0.3f, 1000, false}, {180, 0.3f, 1000, false},
        {60, 0, 1000, false},        {60, 5, 5, false},      {NAN, 0.3f, 1000, false},
        {60, 0.3f, INFINITY, false},
    };
    for (const auto& k : cases) {
        Camera c;
        c.fieldOfView = k.fov;
        c.nearClipPlane = k.nearPlane;
        c.farClipPlane = k.farPlane;
        EXPECT_EQ(Camera::validate(c).empty(), k.ok)
            << k.fov << " " << k.nearPlane << " " << k.farPlane;
    }
}

}  // namespace
}  // namespace bl
