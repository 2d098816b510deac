// A world with physics installed and helpers to build bodies; a recorder behaviour writes every
// contact callback as "<self> <event> <other>" so tests can compare whole sequences.
#pragma once

#include <string>
#include <vector>

#include "platform/physics.h"
#include "runtime/core/world.h"
#include "runtime/physics/physics_world.h"

namespace bl::test {

// Recorders on several objects can share one log, which then holds their events in the order the
// callbacks came.
class ContactRecorder final : public Behaviour {
  public:
    // Not owned. While it is null, events are dropped; record() points it at the rig's own log, so
    // the rig must stay where it is while recorders are in use.
    std::vector<std::string>* log = nullptr;
    bool skipStays = true;

    void OnTriggerEnter(Collider& o) override { add("trigger enter", o.gameObject()); }
    void OnTriggerStay(Collider& o) override {
        if (!skipStays) add("trigger stay", o.gameObject());
    }
    void OnTriggerExit(Collider& o) override { add("trigger exit", o.gameObject()); }
    void OnCollisionEnter(Collision& c) override { add("collision enter", *c.gameObject); }
    void OnCollisionStay(Collision& c) override {
        if (!skipStays) add("collision stay", *c.gameObject);
    }
    void OnCollisionExit(Collision& c) override { add("collision exit", *c.gameObject); }

  private:
    void add(const char* what, const GameObject& other) {
        if (log) log->push_back(gameObject().name + " " + what + " " + other.name);
    }
};

struct PhysicsRig {
    World world;
    // Constructed from world, so it must be declared after it. Members are destroyed in reverse
    // order, which takes physics down while the world still exists.
    PhysicsWorld physics{world};
    std::vector<std::string> log;

    void steps(int n) {
        // Tests work out their times from this fixed step: 50 steps are one second.
        for (int i = 0; i < n; ++i) world.step(0.02f);
    }

    GameObject& object(const std::string& name, Vector3 at) {
        GameObject& g = world.createObject(name);
        g.transform().setPosition(at);
        return g;
    }
    // No Rigidbody is added here; a test that wants one adds it through the returned collider's
    // gameObject().
    BoxCollider& box(const std::string& name, Vector3 at, Vector3 size, bool trigger = false) {
        GameObject& g = object(name, at);
        auto& c = g.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return c;
    }
    Rigidbody& ball(const std::string& name, Vector3 at, float radius = 0.25f) {
        GameObject& g = object(name, at);
        g.addComponent<SphereCollider>().setRadius(radius);
        return g.addComponent<Rigidbody>();
    }
    ContactRecorder& record(GameObject& g, bool skipStays = true) {
        auto& r = g.addComponent<ContactRecorder>();
        r.log = &log;
        r.skipStays = skipStays;
        return r;
    }
};

}  // namespace bl::test
