// A game world with the physics and input a race needs, and the bodies a race test places:
// runners with a kinematic box (the runner moves itself), trigger volumes, solid blocks and
// free-flying tagged bodies standing in for thrown balls.
#pragma once

#include <string>

#include "platform/physics.h"
#include "runtime/physics/physics_world.h"
#include "tests/support/runner_world.h"

namespace bl::test {

struct RaceWorld : RunnerWorld {
    PhysicsWorld physics{world};  // destroyed before the world it joined
};

// Parts for a runner of a contact test: a kinematic body and a box the size of a person.
inline void kinematicRunnerParts(GameObject& o) {
    auto& body = o.addComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    o.addComponent<BoxCollider>().setSize({0.6f, 1.8f, 0.6f});
}

// A static box at `at` of `size`; a trigger volume when `trigger` is set. `fill` adds the
// object's behaviours before it wakes, as a scene file would have them.
template <class Fill>
GameObject& box(World& w, const std::string& name, const std::string& tag, Vector3 at, Vector3 size,
                bool trigger, Fill fill) {
    GameObject& o = w.createObject(name, nullptr, false);
    o.tag = tag;
    o.transform().setPosition(at);
    auto& c = o.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    fill(o);
    w.bringToLife(o);
    return o;
}
inline GameObject& box(World& w, const std::string& name, const std::string& tag, Vector3 at,
                       Vector3 size, bool trigger) {
    return box(w, name, tag, at, size, trigger, [](GameObject&) {});
}

// A small weightless ball of `tag` flying from `from` with `velocity`.
inline GameObject& flyingBall(World& w, const std::string& tag, Vector3 from, Vector3 velocity) {
    GameObject& o = w.createObject(tag + "Ball", nullptr, false);
    o.tag = tag;
    o.transform().setPosition(from);
    auto& body = o.addComponent<Rigidbody>();
    body.useGravity = false;
    body.mass = 0.2f;
    o.addComponent<SphereCollider>().setRadius(0.15f);
    w.bringToLife(o);
    body.setVelocity(velocity);
    return o;
}

}  // namespace bl::test
