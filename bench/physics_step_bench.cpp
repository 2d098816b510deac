// One physics step of a generated track, through our physics layer and through the same world
// written directly on Bullet, alternating in one program. Prints the median microseconds per
// step of each and their ratio: what the layer (transform sync, contact tracking, event
// delivery) costs over hand-written Bullet code.
//
// The track: a 6 x 1 x 400 ground; 300 static 1-unit boxes in three lanes every 3 units; 150
// trigger boxes 6 x 1 x 0.5 at y = 2 every 2 units; 2 kinematic capsule runners moved 0.2 units
// a step and wrapped at z = 300; 20 balls of radius 0.25 launched at (0, 3, 12) and launched
// again when asleep or fallen below y = -5.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/physics.h"
#include "runtime/core/world.h"
#include "runtime/physics/physics_world.h"

namespace {

constexpr float kDt = 0.02f;
constexpr int kBalls = 20;
const btVector3 kLaunch(0, 3, 12);

// Used by both tracks so they start alike. x cycles through five lanes and z advances by 10: ball
// 7 starts at x = 0, z = 75, and ball 19 at x = 2, z = 195.
bl::Vector3 ballStart(int i) {
    return {-2.0f + static_cast<float>(i % 5), 1.0f, 5.0f + 10.0f * static_cast<float>(i)};
}
// A capsule 2 tall centred at 1.5 spans y = 0.5 to 2.5, so the runners pass through the trigger
// slabs, which span 1.5 to 2.5.
bl::Vector3 runnerStart(int i) {
    return {i == 0 ? -1.0f : 1.0f, 1.5f, 0.0f};
}

// --- our layer ------------------------------------------------------------------------------

long g_ourEntries = 0;

// 0.2 units per 0.02 s step is 10 units a second, so a runner meets a new trigger about every 10
// steps and wraps after about 1500. RawTrack::step must use the same step and limit.
class RunnerMover final : public bl::Behaviour {
  public:
    void FixedUpdate() override {
        bl::Vector3 p = transform().position();
        p.z += 0.2f;
        if (p.z > 300.0f) p.z = 0.0f;
        transform().setPosition(p);
    }
};

class EntryCounter final : public bl::Behaviour {
  public:
    void OnTriggerEnter(bl::Collider&) override { ++g_ourEntries; }
};

// Relaunches a ball from its own start once it sleeps or drops below -5. start and body must be
// filled in before the first fixed step, since body is dereferenced directly.
class BallRelauncher final : public bl::Behaviour {
  public:
    bl::Vector3 start;
    bl::Rigidbody* body = nullptr;
    void FixedUpdate() override {
        if (!body->IsSleeping() && transform().position().y >= -5.0f) return;
        // Only position and linear velocity are reset; rotation and spin carry over, and
        // RawTrack::step does the same.
        transform().setPosition(start);
        body->setVelocity({kLaunch.x(), kLaunch.y(), kLaunch.z()});
    }
};

// physics is built on world, so world has to be declared first.
struct OurTrack {
    bl::World world;
    bl::PhysicsWorld physics{world};

    OurTrack() {
        auto box = [&](bl::Vector3 at, bl::Vector3 size, bool trigger) {
            bl::GameObject& g = world.createObject("Box");
            g.transform().setPosition(at);
            auto& c = g.addComponent<bl::BoxCollider>();
            c.setSize(size);
            c.setTrigger(trigger);
            // Counters go on the trigger boxes alone, so g_ourEntries counts no solid contacts.
            if (trigger) g.addComponent<EntryCounter>();
        };
        box({0, -0.5f, 150}, {6, 1, 400}, false);
        // i % 3 picks the lane and the integer division i / 3 the row: box 7 stands at x = 0, z =
        // 6, and the last, 299, at x = 1, z = 297.
        for (int i = 0; i < 300; ++i)
            box({static_cast<float>(i % 3) - 1.0f, 0.5f, 3.0f * static_cast<float>(i / 3)},
                {1, 1, 1}, false);
        for (int i = 0; i < 150; ++i) box({0, 2, 2.0f * static_cast<float>(i)}, {6, 1, 0.5f}, true);
        for (int i = 0; i < 2; ++i) {
            bl::GameObject& g = world.createObject("Runner");
            g.transform().setPosition(runnerStart(i));
            auto& c = g.addComponent<bl::CapsuleCollider>();
            c.setRadius(0.4f);
            c.setHeight(2.0f);
            g.addComponent<bl::Rigidbody>().isKinematic = true;
            g.addComponent<RunnerMover>();
        }
        for (int i = 0; i < kBalls; ++i) {
            bl::GameObject& g = world.createObject("Ball");
            g.transform().setPosition(ballStart(i));
            g.addComponent<bl::SphereCollider>().setRadius(0.25f);
            // The reference is still used after the Rigidbody is added below, so adding a
            // component must not move the existing ones.
            auto& relaunch = g.addComponent<BallRelauncher>();
            relaunch.start = ballStart(i);
            relaunch.body = &g.addComponent<bl::Rigidbody>();
        }
    }
    void step() { world.step(kDt); }
};

// --- the same world on raw Bullet -----------------------------------------------------------

long g_rawEntries = 0;

// The counterpart of OurTrack, with the same sizes, places and creation order; a change to one has
// to be made in the other or the ratio compares different worlds. The Bullet parts come before
// dynamics because it is built from pointers to them.
struct RawTrack {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> runners, balls;
    std::vector<std::pair<const void*, const void*>> touching, next;

    RawTrack() {
        // Leaves the bounds of sleeping objects alone in each step, which is why the lambda below
        // puts its statics to sleep.
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        auto box = [&](btVector3 at, btVector3 size, bool trigger) {
            // btBoxShape takes half extents, so the 6 x 1 x 400 ground becomes 3 x 0.5 x 200. Each
            // box gets a shape of its own, as each collider in OurTrack is its own component.
            shapes.push_back(std::make_unique<btBoxShape>(size * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->getWorldTransform().setOrigin(at);
            // Bullet multiplies the frictions of the two bodies, so a square root on each side
            // gives 0.6 for a ball on a box.
            o->setFriction(std::sqrt(0.6f));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            // Group 2 with mask 1, against group 1 with mask 3 for the moving bodies: statics pair
            // with moving bodies but not with each other.
            dynamics.addCollisionObject(o.get(), 2, 1);
            o->setActivationState(ISLAND_SLEEPING);
            statics.push_back(std::move(o));
        };
        box({0, -0.5f, 150}, {6, 1, 400}, false);
        for (int i = 0; i < 300; ++i)
            box({static_cast<float>(i % 3) - 1.0f, 0.5f, 3.0f * static_cast<float>(i / 3)},
                {1, 1, 1}, false);
        for (int i = 0; i < 150; ++i) box({0, 2, 2.0f * static_cast<float>(i)}, {6, 1, 0.5f}, true);
        // Bullet's capsule height is the distance between the cap centres: 1.2 + 2 * 0.4 gives the
        // total height of 2 set in OurTrack.
        shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.2f));
        for (int i = 0; i < 2; ++i) {
            // No shape is added inside the loop, so back() is still the capsule and both runners
            // share it.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
            const bl::Vector3 p = runnerStart(i);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto b = std::make_unique<btRigidBody>(info);
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Done before addRigidBody, which would otherwise put the body to sleep because mass 0
            // flags it static.
            b->setActivationState(DISABLE_DEACTIVATION);
            dynamics.addRigidBody(b.get(), 1, 3);
            runners.push_back(std::move(b));
        }
        shapes.push_back(std::make_unique<btSphereShape>(0.25f));
        btVector3 inertia;
        // For a solid sphere this is 0.4 * m * r * r = 0.4 * 1 * 0.0625 = 0.025 on each axis. Left
        // out, the balls would get no rotation from contacts.
        shapes.back()->calculateLocalInertia(1, inertia);
        for (int i = 0; i < kBalls; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
            const bl::Vector3 p = ballStart(i);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            info.m_friction = std::sqrt(0.6f);
            auto b = std::make_unique<btRigidBody>(info);
            b->setSleepingThresholds(0.05f, 0.05f);
            // Sweeping starts when a step moves the ball more than 0.25. At launch the speed is
            // sqrt(9 + 144) = 12.37, or 0.247 a step, just below that; a ball falling faster than
            // about 3.5 while keeping its forward speed passes it.
            b->setCcdMotionThreshold(0.25f);
            b->setCcdSweptSphereRadius(0.2f);
            dynamics.addRigidBody(b.get(), 1, 3);
            balls.push_back(std::move(b));
        }
    }

    // Moves the runners and relaunches the balls before the physics step, as the FixedUpdate
    // methods do for OurTrack, then compares touching pairs with those of the last step.
    void step() {
        for (auto& r : runners) {
            btTransform t = r->getWorldTransform();
            btVector3 o = t.getOrigin();
            // Same wrap as RunnerMover: the moved value is tested, and past 300 the runner goes
            // back to 0.
            o.setZ(o.z() + 0.2f > 300.0f ? 0.0f : o.z() + 0.2f);
            t.setOrigin(o);
            r->setWorldTransform(t);
        }
        for (int i = 0; i < kBalls; ++i) {
            btRigidBody& b = *balls[static_cast<std::size_t>(i)];
            if (b.getActivationState() != ISLAND_SLEEPING &&
                b.getWorldTransform().getOrigin().y() >= -5.0f)
                continue;
            const bl::Vector3 p = ballStart(i);
            // Starts from the current transform, so the ball keeps its rotation and just the
            // origin changes.
            btTransform t = b.getWorldTransform();
            t.setOrigin(btVector3(p.x, p.y, p.z));
            b.setCenterOfMassTransform(t);
            b.setLinearVelocity(kLaunch);
            // Many balls arrive here asleep, and Bullet does not integrate a sleeping body
            // whatever its velocity.
            b.activate(true);
        }
        // Elapsed time and fixed step are equal, so each call makes exactly one substep.
        dynamics.stepSimulation(kDt, 1, kDt);
        // Trigger entries of the runners, the minimal way: touching pairs diffed per step.
        next.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(m);
            const btCollisionObject* a = mf->getBody0();
            const btCollisionObject* b = mf->getBody1();
            const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
            bool touch = false;
            // Bullet also keeps points with a small gap, so a pair counts as touching only at
            // 0.001 or less.
            for (int j = 0; j < mf->getNumContacts(); ++j)
                touch |= mf->getContactPoint(j).getDistance() <= 1e-3f;
            // Solid pairs are stored too and filtered out when entries are counted. Ordering by
            // address makes a pair equal from step to step.
            if (touch) next.emplace_back(std::min<const void*>(a, b), std::max<const void*>(a, b));
            // Cleared after its points are read, so the next step judges the trigger by fresh
            // ones. Solid manifolds are kept, because the solver reuses the impulses cached in
            // their points.
            if (trigger) mf->clearManifold();
        }
        // Sorting makes next searchable now and, after the swap, as touching in the next step. A
        // pair found in touching was already inside and adds no entry.
        std::sort(next.begin(), next.end());
        for (const auto& p : next)
            if (!std::binary_search(touching.begin(), touching.end(), p)) {
                const auto* a = static_cast<const btCollisionObject*>(p.first);
                const auto* b = static_cast<const btCollisionObject*>(p.second);
                if (!a->hasContactResponse() || !b->hasContactResponse()) ++g_rawEntries;
            }
        std::swap(touching, next);
    }
};

// Reads the clock once around the whole loop, so its cost is spread over the steps: 2000 steps in
// 500000 us give 250. steps must be above zero.
template <class Track>
double microsPerStep(Track& t, int steps) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) t.step();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / steps;
}

// Heap allocations per step, counted over `steps` steps.
template <class Track>
double allocationsPerStep(Track& t, int steps) {
    // The counter is global, so the difference takes in whatever allocates during the loop. The
    // steps are real and move the track on.
    const long before = bl::bench::g_allocations.load();
    for (int i = 0; i < steps; ++i) t.step();
    return static_cast<double>(bl::bench::g_allocations.load() - before) / steps;
}

// Resident memory in KiB, from the kernel's own count.
long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident page count, taken as 4 KiB a page. If the file cannot
        // be opened or parsed the result is 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

// A positive whole number, or -1.
int positiveArg(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The whole text must be a number: "12x", "" and "0" give -1, 1000000 passes and 1000001 does
    // not. The cap also rejects the value strtol returns on overflow.
    return end != text && *end == '\0' && v > 0 && v <= 1000000 ? static_cast<int>(v) : -1;
}

// Takes a copy because sorting reorders it. The list must not be empty; the default 7 rounds pick
// index 3, the fourth smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// Arguments: rounds, steps per round, and optionally "ours" or "raw" to run one side only
// (for instruction counts from an outside profiler, taken as the difference of two lengths).
int main(int argc, char** argv) {
    const int rounds = argc > 1 ? positiveArg(argv[1]) : 7;
    const int steps = argc > 2 ? positiveArg(argv[2]) : 2000;
    if (rounds < 0 || steps < 0 ||
        (argc > 3 && std::string(argv[3]) != "ours" && std::string(argv[3]) != "raw")) {
        std::fprintf(
            stderr,
            "bench_physics: usage: bench_physics [ROUNDS [STEPS [ours|raw]]] (positive numbers)\n");
        return 2;
    }
    // Each reading is taken between the two builds, so the differences printed at the end split
    // time and memory by track.
    const long startKiB = residentKiB();
    auto t0 = std::chrono::steady_clock::now();
    OurTrack ours;
    auto t1 = std::chrono::steady_clock::now();
    const long oursKiB = residentKiB();
    RawTrack raw;
    auto t2 = std::chrono::steady_clock::now();
    const long rawKiB = residentKiB();
    // Both tracks are already built here whichever side runs, so a profiler's count includes that
    // fixed cost; subtracting a short run from a longer one cancels it.
    if (argc > 3) {
        const bool runOurs = std::string(argv[3]) == "ours";
        for (int i = 0; i < rounds * steps; ++i) {
            if (runOurs)
                ours.step();
            else
                raw.step();
        }
        std::printf("%s: %d steps\n", runOurs ? "ours" : "raw", rounds * steps);
        return 0;
    }
    // Both sides take the same number of steps, so they reach the timed rounds at the same point
    // of the track.
    for (int i = 0; i < 100; ++i) {  // warm up
        ours.step();
        raw.step();
    }
    // Entries from the warm-up are dropped, so the totals cover the timed rounds alone.
    g_ourEntries = g_rawEntries = 0;
    std::vector<double> a, b;
    // The sides alternate within each round, so a slow spell of the machine tends to hit both, and
    // the median discards the odd round it spoils.
    for (int r = 0; r < rounds; ++r) {
        a.push_back(microsPerStep(ours, steps));
        b.push_back(microsPerStep(raw, steps));
    }
    const double mo = median(a), mr = median(b);
    std::printf(
        "physics step, %d rounds of %d steps: ours %.1f us, raw Bullet %.1f us, ratio %.3f\n",
        rounds, steps, mo, mr, mo / mr);
    // Printed before the allocation passes, which step both tracks further and would add entries.
    // By default the totals cover 7 * 2000 = 14000 steps a side.
    std::printf("trigger entries: ours %ld, raw %ld\n", g_ourEntries, g_rawEntries);
    const double oursAllocs = allocationsPerStep(ours, steps),
                 rawAllocs = allocationsPerStep(raw, steps);
    std::printf("heap allocations per step: ours %.2f, raw %.2f\n", oursAllocs, rawAllocs);
    std::printf(
        "build: ours %.2f ms, raw %.2f ms; resident memory added: ours %ld KiB, raw %ld KiB\n",
        std::chrono::duration<double, std::milli>(t1 - t0).count(),
        std::chrono::duration<double, std::milli>(t2 - t1).count(), oursKiB - startKiB,
        rawKiB - oursKiB);
    return 0;
}
