// The peer benchmark world written directly on Bullet, with nothing between the script and the
// physics: the lower bound for our runtime on the same world. It sets Bullet up the way our
// physics layer does (filter groups, sleeping thresholds, continuous collision for the balls,
// touching pairs diffed each step for trigger entries), so the difference between the two is
// what our frame, scene objects and event delivery cost. Same arguments and RESULT line as
// peer_world; mode=load has no file to read, so it reports building the full world.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "bench/peer/harness.h"

namespace {

using namespace bl::peer;

btVector3 bt(Vec v) {
    return {v.x, v.y, v.z};
}

// Each instance is its own heap object and update is virtual, so frame pays one indirect call and
// two small writes per behaviour.
struct TrivialBehaviour {
    virtual ~TrivialBehaviour() = default;
    virtual void update(float dt) {
        acc += dt * 0.5f;
        ++ticks;
    }
    float acc = 0.0f;
    int ticks = 0;
};

// Bullet pairs two objects when each one's group is in the other's mask. Statics have group 2 and
// mask 1, moving bodies group 1 and mask 3, so static against static gives 2 & 1 = 0 and the
// broadphase drops the pair.
constexpr int kGroupMoving = 1, kGroupStatic = 2;
constexpr float kSleep = 0.05f;

// Declaration order matters: dynamics keeps raw pointers to the four Bullet parts above it, which
// must be built before it and destroyed after it, and shapes has to outlive the objects declared
// below it.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> runners, balls;
    std::vector<std::unique_ptr<TrivialBehaviour>> behaviours;
    // Trigger pairs of the last step and of the current one. touching must be sorted whenever
    // countEntries starts, as it is searched by bisection.
    std::vector<std::pair<const void*, const void*>> touching, next;

    RawWorld() {
        dynamics.setForceUpdateAllAabbs(false);
        // Set before build, because addRigidBody hands the world's gravity to each dynamic body as
        // it is added.
        dynamics.setGravity(btVector3(0, -kGravity, 0));
        touching.reserve(256);
        next.reserve(256);
    }
    void populate(bool bodies, bool withBehaviours) {
        if (bodies) build();
        if (withBehaviours)
            for (int i = 0; i < kBehaviours; ++i)
                behaviours.push_back(std::make_unique<TrivialBehaviour>());
    }
    // The bodies are declared after dynamics and so die before it, while Bullet's own destructor
    // still walks its object list. Removing them first leaves no dangling pointers there.
    ~RawWorld() {
        for (auto& b : balls) dynamics.removeRigidBody(b.get());
        for (auto& r : runners) dynamics.removeRigidBody(r.get());
        for (auto& o : statics) dynamics.removeCollisionObject(o.get());
    }

    // One object here answers to one scene root in peer_world, whose count leaves out the driver.
    int objectCount() const {
        return static_cast<int>(statics.size() + runners.size() + balls.size() + behaviours.size());
    }

    // The shape is borrowed and must stay in shapes while the object lives. With
    // CF_NO_CONTACT_RESPONSE contacts are still found but the solver does not push, and
    // countEntries knows a trigger by that flag.
    void addStatic(btCollisionShape* shape, Vec at, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->getWorldTransform().setOrigin(bt(at));
        o->setFriction(kFriction);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        dynamics.addCollisionObject(o.get(), kGroupStatic, kGroupMoving);
        // With forced bounds updates off, a sleeping object's bounds are not recomputed each step,
        // which spares all the statics.
        o->setActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(o));
    }

    void build() {
        // Takes ownership and hands back the raw pointer, so that many objects can share one
        // shape.
        auto shape = [&](btCollisionShape* s) {
            shapes.emplace_back(s);
            return s;
        };
        auto half = [](Vec size) { return btVector3(size.x, size.y, size.z) * 0.5f; };
        addStatic(shape(new btBoxShape(half(kGroundSize))), kGroundAt, false);
        btCollisionShape* box = shape(new btBoxShape(half(kBoxSize)));
        for (int i = 0; i < kStaticBoxes; ++i) addStatic(box, boxAt(i), false);
        btCollisionShape* slab = shape(new btBoxShape(half(kTriggerSize)));
        for (int i = 0; i < kTriggers; ++i) addStatic(slab, triggerAt(i), true);
        btCollisionShape* runner = shape(new btBoxShape(half(kRunnerSize)));
        for (int r = 0; r < kRunners; ++r) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, runner);
            info.m_startWorldTransform.setOrigin(bt(runnerAt(r)));
            info.m_friction = kFriction;
            auto b = std::make_unique<btRigidBody>(info);
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Has to come before addRigidBody: mass 0 flags the body static, and Bullet puts
            // static bodies to sleep as they are added, a change that DISABLE_DEACTIVATION
            // resists. The runner thus stays active and its pairs keep being tested.
            b->setActivationState(DISABLE_DEACTIVATION);
            dynamics.addRigidBody(b.get(), kGroupMoving, kGroupMoving | kGroupStatic);
            runners.push_back(std::move(b));
        }
        btCollisionShape* sphere = shape(new btSphereShape(kBallRadius));
        btVector3 inertia;
        sphere->calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBalls; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, sphere, inertia);
            info.m_startWorldTransform.setOrigin(bt(ballAt(i)));
            info.m_friction = kFriction;
            // The scene file carries dragFor(kDamping) as its drag; here the same figure goes
            // through dampingOf before it reaches Bullet.
            info.m_linearDamping = dampingOf(dragFor(kDamping));
            info.m_angularDamping = dampingOf(dragFor(kDamping));
            auto b = std::make_unique<btRigidBody>(info);
            b->setSleepingThresholds(kSleep, kSleep);
            // The swept test runs only in steps where the ball moves further than its own radius;
            // the swept sphere is a little smaller than the ball.
            b->setCcdMotionThreshold(kBallRadius);
            b->setCcdSweptSphereRadius(kBallRadius * 0.8f);
            dynamics.addRigidBody(b.get(), kGroupMoving, kGroupMoving | kGroupStatic);
            b->setLinearVelocity(bt(kLaunch));
            balls.push_back(std::move(b));
        }
    }

    // Does the work of PeerDriver::FixedUpdate in the same order. Runners move first, because a
    // relaunched ball is placed relative to where runner 0 stands after this step's move.
    void script() {
        g_counters.iterationStart = Clock::now();
        for (auto& r : runners) {
            btTransform t = r->getWorldTransform();
            t.getOrigin().setZ(nextRunnerZ(t.getOrigin().z()));
            r->setWorldTransform(t);
            // Bounds refreshed at once, as our layer does: the broadphase then finds pairs in
            // the same order, and both worlds stay identical frame for frame.
            dynamics.updateSingleAabb(r.get());
        }
        for (std::size_t i = 0; i < balls.size(); ++i) {
            btRigidBody& b = *balls[i];
            if (b.getWorldTransform().getOrigin().y() >= kFallLimit &&
                b.getActivationState() != ISLAND_SLEEPING)
                continue;
            const float rz =
                runners.empty() ? 0.0f : runners[0]->getWorldTransform().getOrigin().z();
            // Starting from identity also drops the orientation the ball had rolled into.
            btTransform t;
            t.setIdentity();
            t.setOrigin(bt(relaunchAt(static_cast<int>(i), rz)));
            b.setCenterOfMassTransform(t);
            b.setInterpolationWorldTransform(t);
            b.setLinearVelocity(bt(kLaunch));
            b.setAngularVelocity(btVector3(0, 0, 0));
            // A sleeping body is not integrated, so without this the new velocity would have no
            // effect.
            b.activate(true);
            dynamics.updateSingleAabb(&b);
            ++g_counters.respawns;
        }
    }

    // Entries into triggers: touching pairs this step that did not touch the last.
    void countEntries() {
        next.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
            const btCollisionObject* a = mf->getBody0();
            const btCollisionObject* b = mf->getBody1();
            const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
            if (!trigger) continue;
            bool touch = false;
            // A manifold can hold points that are still slightly apart, so its existence is not a
            // touch: a gap of 0.0005 counts, one of 0.01 does not.
            for (int j = 0; j < mf->getNumContacts(); ++j)
                touch |= mf->getContactPoint(j).getDistance() <= 1e-3f;
            // Ordered by address, so a pair compares equal from step to step whichever body Bullet
            // lists first.
            if (touch) next.emplace_back(std::min<const void*>(a, b), std::max<const void*>(a, b));
            // Cleared after reading, so the next step's points come from fresh detection. If both
            // are asleep Bullet does not test the pair again; clearing it then would lose the
            // touch and count a false entry on waking.
            if (a->isActive() || b->isActive()) mf->clearManifold();
        }
        std::sort(next.begin(), next.end());
        for (const auto& p : next)
            if (!std::binary_search(touching.begin(), touching.end(), p))
                ++g_counters.triggerEnters;
        std::swap(touching, next);
    }

    void frame() {
        script();
        // The elapsed time equals the fixed step, so each call runs exactly one substep without
        // interpolation.
        dynamics.stepSimulation(kDt, 1, kDt);
        countEntries();
        for (auto& b : behaviours) b->update(kDt);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parseArgs(argc, argv, "raw_bullet", false, args)) return 2;
    RawWorld world;  // the engine is up before the clock starts, as in the other two
    const Clock::time_point t0 = Clock::now();
    world.populate(args.bodies(), args.behaviours());
    const long micros = microsBetween(t0, Clock::now());
    const Timing timing = runFrames(args.frames, [&] { world.frame(); });
    printResult("raw-bullet", args, world.objectCount(), args.mode == "load" ? 0 : micros,
                args.mode == "load" ? micros : 0, timing);
    return 0;
}
