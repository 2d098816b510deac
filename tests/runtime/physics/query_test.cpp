#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/input/physics_picker.h"
#include "tests/runtime/physics/physics_rig.h"

namespace bl::test {
namespace {

// Along +z from the origin: a trigger, then a box on the ignore-raycast layer, then boxes on
// layers 0 and 5.
struct Lane : PhysicsRig {
    Lane() {
        box("Trigger", {0, 0, 2}, {1, 1, 1}, true);
        box("Ignored", {0, 0, 4}, {1, 1, 1}).gameObject().layer = Physics::IgnoreRaycastLayer;
        box("Near", {0, 0, 6}, {1, 1, 1});
        box("Far", {0, 0, 8}, {1, 1, 1}).gameObject().layer = 5;
    }
};

TEST(Raycast, LayerMaskIgnoreLayerAndTriggers) {
    struct Case {
        const char* name;
        int mask;
        float maxDistance;
        const char* hit;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {"default mask", Physics::DefaultRaycastLayers, INFINITY, "Near", 5.5f},
        {"only layer 5", 1 << 5, INFINITY, "Far", 7.5f},
        {"ignore layer asked for", 1 << Physics::IgnoreRaycastLayer, INFINITY, nullptr, 0},
        {"everything", ~0, INFINITY, "Near", 5.5f},
        {"too short", Physics::DefaultRaycastLayers, 5.0f, nullptr, 0},
        {"no layers", 0, INFINITY, nullptr, 0},
    };
    Lane lane;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask);
        ASSERT_EQ(got, c.hit != nullptr);
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask), got);
        if (!got) continue;
        EXPECT_EQ(hit.transform()->gameObject().name, c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }
}

// Between steps a cast sees every change to a collider at once: its own fields, and moves or
// scaling of an ancestor that has no collider of its own. A farther box that nobody touches
// stays where it was.
TEST(Raycast, SeesEachChangeToAColliderAtOnce) {
    struct Case {
        const char* name;
        void (*change)(GameObject& holder, BoxCollider& box);
        const char* hit;
        float distance;
    };
    const Case cases[] = {
        {"unchanged", [](GameObject&, BoxCollider&) {}, "Near", 5.5f},
        {"longer",
         [](GameObject&, BoxCollider& b) {
             b.setSize({1, 1, 3});
         },
         "Near", 4.5f},
        {"centre moved",
         [](GameObject&, BoxCollider& b) {
             b.setCenter({0, 0, -1});
         },
         "Near", 4.5f},
        {"made a trigger", [](GameObject&, BoxCollider& b) { b.setTrigger(true); }, "Far", 9.5f},
        {"holder moved",
         [](GameObject& h, BoxCollider&) {
             h.transform().setPosition({0, 0, 4});
         },
         "Near", 3.5f},
        {"holder scaled",
         [](GameObject& h, BoxCollider&) {
             h.transform().setLocalScale({1, 1, 3});
         },
         "Near", 4.5f},
        {"set to what it was",
         [](GameObject&, BoxCollider& b) {
             b.setSize({1, 1, 1});
         },
         "Near", 5.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsRig rig;
        GameObject& holder = rig.object("Holder", {0, 0, 6});
        BoxCollider& near = rig.box("Near", {0, 0, 6}, {1, 1, 1});
        near.transform().setParent(&holder.transform());
        rig.box("Far", {0, 0, 10}, {1, 1, 1});
        rig.steps(1);
        c.change(holder, near);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.transform()->gameObject().name, c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The step after it agrees, and a cast after an idle step still sees the same.
        rig.steps(2);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.transform()->gameObject().name, c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
}

// The same for the solids of a kinematic body: one on the body's own object, which a move
// alone leaves as it was within the body, and one on a child.
TEST(Raycast, SeesEachChangeToABodysSolidsAtOnce) {
    struct Case {
        const char* name;
        void (*change)(GameObject& body, GameObject& child);
        const char* hit;
        float distance;
    };
    const Case cases[] = {
        {"unchanged", [](GameObject&, GameObject&) {}, "Body", 5.5f},
        {"body moved",
         [](GameObject& b, GameObject&) {
             b.transform().setPosition({0, 0, 5});
         },
         "Body", 4.5f},
        {"body scaled",
         [](GameObject& b, GameObject&) {
             b.transform().setLocalScale({1, 1, 3});
         },
         "Body", 4.5f},
        {"child moved in front",
         [](GameObject&, GameObject& c) {
             c.transform().setLocalPosition({0, 0, -3});
         },
         "Child", 2.5f},
        {"child taken off the body",
         [](GameObject&, GameObject& c) {
             c.transform().setParent(nullptr);
             c.transform().setPosition({0, 0, 3});
         },
         "Child", 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsRig rig;
        BoxCollider& body = rig.box("Body", {0, 0, 6}, {1, 1, 1});
        auto& rb = body.gameObject().addComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        BoxCollider& child = rig.box("Child", {3, 0, 6}, {1, 1, 1});
        child.transform().setParent(&body.transform());
        rig.steps(1);
        c.change(body.gameObject(), child.gameObject());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.transform()->gameObject().name, c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        rig.steps(2);
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_EQ(hit.transform()->gameObject().name, c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
}

TEST(Raycast, SeesCollidersMovedSinceTheLastStepAndBodies) {
    PhysicsRig rig;
    BoxCollider& wall = rig.box("Wall", {0, 0, 6}, {4, 4, 1});
    rig.steps(1);
    wall.transform().setPosition({0, 0, 3});  // moved in an Update, before any step
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));  // direction need not be unit
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    Rigidbody& ball = rig.ball("Ball", {0, 0, 1});
    ball.useGravity = false;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody(), &ball);
    EXPECT_NEAR(hit.distance, 0.75f, 1e-4f);
}

// Casts one after another, with no step between: each sees what changed since the one before.
TEST(Raycast, EachOfARunOfCastsSeesTheMovesAndSwitchesBeforeIt) {
    PhysicsRig rig;
    BoxCollider& wall = rig.box("Wall", {0, 0, 6}, {4, 4, 1});
    rig.steps(1);
    RaycastHit hit;
    const auto distance = [&] {
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 5.5f, 1e-4f);
    EXPECT_NEAR(distance(), 5.5f, 1e-4f);
    wall.transform().setPosition({10, 0, 6});
    EXPECT_EQ(distance(), -1.0f);
    wall.transform().setPosition({0, 0, 4});
    EXPECT_NEAR(distance(), 3.5f, 1e-4f);
    wall.setEnabled(false);
    EXPECT_EQ(distance(), -1.0f);
    wall.setEnabled(true);
    EXPECT_NEAR(distance(), 3.5f, 1e-4f);
    wall.gameObject().addComponent<Rigidbody>().isKinematic = true;
    ASSERT_NEAR(distance(), 3.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), wall.gameObject().getComponent<Rigidbody>());
}

TEST(Raycast, DegenerateRaysHitNothing) {
    Lane lane;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, hit));
}

// A path cast must find what one cast per segment finds, to the bit: the same segment, the same
// collider and point. The world is a track of boxes (a deep enough tree), a resting ball, a thin
// wall, a trigger and an ignored box; the paths are launcher arcs, many of them grazing the top
// faces, where the narrow phase reports hits a hair outside an object's bounds.
TEST(RaycastPath, FindsWhatOneCastPerSegmentFinds) {
    PhysicsRig rig;
    for (int i = 0; i < 40; ++i)
        rig.box(
            "Step" + std::to_string(i),
            {static_cast<float>(i % 3) - 1.0f, 0.3f * static_cast<float>(i % 4), 4.0f + 3.0f * i},
            {3.0f, 0.6f, 0.2f});
    rig.box("Wall", {0, 2, 70}, {8, 4, 0.01f});
    rig.box("Gate", {0, 1, 20}, {2, 2, 0.5f}, true);
    rig.box("Ignored", {0, 1, 30}, {2, 2, 0.5f}).gameObject().layer = Physics::IgnoreRaycastLayer;
    rig.ball("Ball", {0.5f, 3.0f, 40.0f}, 0.5f);
    rig.steps(3);

    struct Arc {
        const char* what;
        Vector3 start, velocity;
        int points;
        int mask;
    };
    std::vector<Arc> arcs = {
        {"flat along the track", {0, 1.2f, 0}, {0, 0, 150}, 40, Physics::DefaultRaycastLayers},
        {"lobbed high", {0, 1, 0}, {0, 20, 60}, 200, Physics::DefaultRaycastLayers},
        {"straight up and down", {-5, 1, 10}, {0, 10, 0}, 150, Physics::DefaultRaycastLayers},
        {"standing still", {0, 5, 5}, {0, 0, 0}, 5, Physics::DefaultRaycastLayers},
        {"no layers", {0, 1.2f, 0}, {0, 0, 150}, 40, 0},
        {"only what the default skips",
         {0, 1, 25},
         {0, 0, 50},
         20,
         1 << Physics::IgnoreRaycastLayer},
    };
    for (int k = 0; k < 120; ++k)  // rising through the top faces at many heights and angles
        arcs.push_back({"grazing",
                        {-0.75f + 0.01f * k, 0.33f + 0.0005f * k, 0.3f * (k % 9)},
                        {0.02f * k, 5.0f + 0.1f * (k % 7), 150},
                        30,
                        Physics::DefaultRaycastLayers});

    const Vector3 g = Physics::gravity();
    int hits = 0;
    for (const Arc& a : arcs) {
        SCOPED_TRACE(a.what);
        std::vector<Vector3> path{a.start};
        Vector3 v = a.velocity;
        for (int i = 1; i < a.points; ++i) {
            v = v + g * 0.02f;
            path.push_back(path.back() + v * 0.02f);
        }
        int expected = -1;
        RaycastHit one;
        for (std::size_t i = 0; i + 1 < path.size() && expected < 0; ++i) {
            const Vector3 d = path[i + 1] - path[i];
            if (d.magnitude() > 1.0e-6f && Physics::Raycast(path[i], d, one, d.magnitude(), a.mask))
                expected = static_cast<int>(i);
        }
        RaycastHit got;
        ASSERT_EQ(Physics::RaycastPath(path.data(), static_cast<int>(path.size()), got, a.mask),
                  expected);
        if (expected < 0) continue;
        ++hits;
        EXPECT_EQ(got.collider, one.collider);
        EXPECT_EQ(got.point, one.point);
        EXPECT_EQ(got.normal, one.normal);
        EXPECT_EQ(got.distance, one.distance);
    }
    EXPECT_GT(hits, 100);  // the arcs do reach things
    RaycastHit none;
    EXPECT_EQ(Physics::RaycastPath(nullptr, 3, none), -1);
    const Vector3 single{0, 0, 0};
    EXPECT_EQ(Physics::RaycastPath(&single, 1, none), -1);
}

TEST(SphereCast, SweptSphereHitsWhatTheRayMisses) {
    PhysicsRig rig;
    rig.box("Post", {0.6f, 0, 5}, {0.4f, 4, 0.4f});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.transform()->gameObject().name, "Post");
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 4.8f);
}

TEST(Raycast, NoPhysicsInstalledHitsNothing) {
    World world;
    GameObject& g = world.createObject("Wall");
    g.addComponent<BoxCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    // Installing physics afterwards takes in what is already there.
    PhysicsWorld physics(world);
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
}

TEST(PhysicsPicker, PicksTheFirstSolidColliderOnAPickableLayer) {
    Lane lane;
    PhysicsPicker picker(lane.physics);
    GameObject* picked = picker.pick(Ray({0, 0, 0}, {0, 0, 1}), 100.0f);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->name, "Near");
    EXPECT_EQ(picker.pick(Ray({0, 0, 0}, {0, 0, 1}), 5.0f), nullptr);  // beyond the view depth
    EXPECT_EQ(picker.pick(Ray({0, 0, 0}, {0, 0, -1}), 100.0f), nullptr);
}

}  // namespace
}  // namespace bl::test
