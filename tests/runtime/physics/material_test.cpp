/*
 * Slides a slab along a floor, and loads a small scene, to test how friction and gravity reach the
 * simulation. The sliding tests build world, floor and slab in one helper, advance them in steps
 * of 0.02 s and compare the slab's speed along x with v = v0 - mu * g * t. The scene test reads
 * gravity and friction from JSON instead and then lets a ball fall. Gravity is global rather than
 * part of a rig, so that test saves the old value first and puts it back after its world is gone.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "runtime/physics/physics_settings.h"
#include "runtime/physics/physics_types.h"
#include "tests/runtime/physics/physics_rig.h"
#include "tests/support/json_scene.h"

namespace bl::test {
namespace {

// A flat slab pushed along a floor at 3 units/s and left to slide for 0.3 s.
struct Slide {
    PhysicsRig rig;
    // Its initialiser calls rig, so rig must stay declared above it. The top face lies at y = -0.5
    // + 0.5 = 0, and the slab, 0.2 thick and centred at 0.1, starts with its underside on that
    // plane.
    BoxCollider& floor = rig.box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    BoxCollider* slab = nullptr;
    Rigidbody* body = nullptr;

    Slide(float floorFriction, float slabFriction) {
        floor.setFriction(floorFriction);
        slab = &rig.box("Slab", {0, 0.1f, 0}, {1, 0.2f, 1});
        slab->setFriction(slabFriction);
        body = &slab->gameObject().addComponent<Rigidbody>();
        // Friction pulls at the underside and could tip the slab; with rotation frozen it can only
        // slide.
        body->constraints = RigidbodyConstraints::FreezeRotation;
        rig.steps(5);  // settle onto the floor
        body->setVelocity({3, 0, 0});
    }
    float speedAfter(int steps) {
        rig.steps(steps);
        return body->velocity().x;
    }
};

TEST(SurfaceFriction, PairSlidesWithTheGeometricMeanOfItsSides) {
    struct Case {
        float floor, slab, pairFriction;
    };
    const float g = -Physics::gravity().y, t = 0.3f;
    // sqrt(1.0 * 0.36) = 0.6 must slow the slab as much as 0.6 on 0.6 does, where a plain average
    // would give 0.68. One frictionless side is enough to keep the full speed: sqrt(0 * 1) = 0.
    for (const Case& c : {Case{0.6f, 0.6f, 0.6f}, Case{1.0f, 0.36f, 0.6f}, Case{0.0f, 1.0f, 0.0f},
                          Case{1.0f, 1.0f, 1.0f}, Case{0.25f, 0.25f, 0.25f}}) {
        SCOPED_TRACE(std::to_string(c.floor) + " on " + std::to_string(c.slab));
        Slide s(c.floor, c.slab);
        // The 15 steps of 0.02 s are the 0.3 s held in t; change both together.
        EXPECT_NEAR(s.speedAfter(15), 3.0f - c.pairFriction * g * t, 0.1f);
    }
}

TEST(SurfaceFriction, ChangeWhileSlidingTakesEffectAtTheNextStep) {
    Slide s(1.0f, 1.0f);
    const float slowed = s.speedAfter(5);
    ASSERT_LT(slowed, 2.5f);
    s.floor.setFriction(0.0f);
    s.speedAfter(1);
    EXPECT_NEAR(s.speedAfter(10), s.body->velocity().x, 1e-6f);
    EXPECT_GT(s.body->velocity().x, slowed - 0.25f);  // at most the one step's slowing
}

TEST(PhysicsSettingsScene, GravityAndSurfacesComeFromTheSceneFile) {
    registerPhysicsTypes();
    const Vector3 before = Physics::gravity();
    {
        PhysicsRig rig;
        std::unique_ptr<JsonSceneSource> source;
        ASSERT_TRUE(loadJsonScene(rig.world,
                                  {{"scenes/build.json", R"({"scenes": ["Moon"]})"},
                                   {"scenes/Moon.json", R"({ "objects": [
            { "name": "Settings", "components": [ { "type": "PhysicsSettings", "gravity": [0, -1.5, 0] } ] },
            { "name": "Ice", "transform": { "position": [0, -10, 0] },
              "components": [ { "type": "BoxCollider", "size": [4, 1, 4], "friction": 0.05 } ] },
            { "name": "Rock", "components": [ { "type": "SphereCollider", "radius": 0.5 },
                                              { "type": "Rigidbody" } ] } ] })"}},
                                  "Moon", source));
        EXPECT_EQ(Physics::gravity(), (Vector3{0, -1.5f, 0}));
        const GameObject* ice = FindGameObject("Ice");
        ASSERT_NE(ice, nullptr);
        EXPECT_FLOAT_EQ(ice->getComponent<BoxCollider>()->friction(), 0.05f);
        rig.steps(50);  // one second of free fall
        const GameObject* rock = FindGameObject("Rock");
        ASSERT_NE(rock, nullptr);
        EXPECT_NEAR(rock->getComponent<Rigidbody>()->velocity().y, -1.5f, 0.01f);
    }
    Physics::setGravity(before);
}

}  // namespace
}  // namespace bl::test
