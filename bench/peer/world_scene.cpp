/*
 * Generates the benchmark scene as JSON text and supplies the behaviours that run in it.
 * peerWorldFiles writes component type names into prefabs and the scene, and the loader can
 * resolve these behaviours only if registerPeerTypes has run first. Once loaded, PeerDriver
 * collects the rigidbodies at Start and moves or relaunches them in each fixed step, while
 * ChaseCamera, present in drawn scenes, follows a runner after the updates. PeerDriver and
 * EntryCounter report through the shared g_counters.
 */
#include "bench/peer/world_scene.h"

#include <cstdio>
#include <map>

#include "bench/peer/counters.h"
#include "bench/peer/layout.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "runtime/physics/physics_types.h"

namespace bl::peer {

// Sorts the bodies once by isKinematic and keeps raw pointers, so bodies created later are not
// driven and the found ones must outlive the driver. The launch velocity is set here because the
// scene file does not carry it.
void PeerDriver::Start() {
    for (Rigidbody* r : FindObjectsOfType<Rigidbody>()) {
        if (r->isKinematic) {
            runners_.push_back(&r->transform());
        } else {
            balls_.push_back(r);
            r->setVelocity({kLaunch.x, kLaunch.y, kLaunch.z});
        }
    }
}

void PeerDriver::FixedUpdate() {
    g_counters.iterationStart = Clock::now();
    // Runners go before balls: relaunchAt below takes runner 0's position after this move, as in
    // RawWorld::script.
    for (Transform* t : runners_) {
        Vector3 p = t->position();
        p.z = nextRunnerZ(p.z);
        t->setPosition(p);
    }
    for (std::size_t i = 0; i < balls_.size(); ++i) {
        Rigidbody& b = *balls_[i];
        // A ball is left alone while it is both above the limit and awake; failing either test
        // relaunches it.
        if (b.transform().position().y >= kFallLimit && !b.IsSleeping()) continue;
        const float rz = runners_.empty() ? 0.0f : runners_[0]->position().z;
        const Vec at = relaunchAt(static_cast<int>(i), rz);
        b.transform().setPosition({at.x, at.y, at.z});
        // Position, rotation and both velocities are all reset, so nothing of the last flight
        // carries into the next.
        b.transform().setRotation(Quaternion::identity());
        b.setVelocity({kLaunch.x, kLaunch.y, kLaunch.z});
        b.setAngularVelocity({});
        b.WakeUp();
        ++g_counters.respawns;
    }
}

// The component sits on the trigger prefab, so a body entering two triggers counts twice.
void EntryCounter::OnTriggerEnter(Collider&) {
    ++g_counters.triggerEnters;
}

void TrivialBehaviour::Update() {
    acc += Time::deltaTime() * 0.5f;
    ++ticks;
}

// Takes the first kinematic body found. Without runners runner_ stays null and LateUpdate frames z
// = 0 instead.
void ChaseCamera::Start() {
    for (Rigidbody* r : FindObjectsOfType<Rigidbody>())
        if (r->isKinematic) {
            runner_ = &r->transform();
            break;
        }
}

// Runs after the updates, so it sees the runner's final place. With the runner at z = 50 the
// camera stands at z = 42, 6 up, and looks at z = 60. The position is set first because LookAt
// turns the camera from where it stands.
void ChaseCamera::LateUpdate() {
    const float rz = runner_ ? runner_->position().z : 0.0f;
    transform().setPosition({0.0f, 6.0f, rz - 8.0f});
    transform().LookAt({0.0f, 0.0f, rz + 10.0f});
}

// The strings must match the "type" values that peerWorldFiles writes.
void registerPeerTypes() {
    registerPhysicsTypes();
    registerType<PeerDriver>("PeerDriver");
    registerType<EntryCounter>("EntryCounter");
    registerType<TrivialBehaviour>("TrivialBehaviour");
    registerType<ChaseCamera>("ChaseCamera");
}

namespace {

// Nine significant digits bring any float back exactly, so the loaded layout equals the one
// raw_bullet computes: 0.1f becomes 0.100000001. The value must be finite, as inf and nan are not
// JSON numbers.
std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
    return b;
}
std::string vec(Vec v) {
    return "[" + num(v.x) + ", " + num(v.y) + ", " + num(v.z) + "]";
}

// Text is pasted in unescaped, so names must hold no quotes or backslashes. components is a
// comma-separated list without its brackets.
std::string object(const std::string& name, Vec at, const std::string& components) {
    return "  { \"name\": \"" + name + "\", \"transform\": { \"position\": " + vec(at) +
           " }, \"components\": [ " + components + " ] }";
}

std::string box(Vec size, bool trigger) {
    return "{ \"type\": \"BoxCollider\", \"size\": " + vec(size) +
           (trigger ? ", \"isTrigger\": true" : "") + ", \"friction\": " + num(kFriction) + " }";
}

// A renderer drawn at its collider's size, when the world is drawn.
std::string look(bool drawn, const char* material, const char* mesh) {
    // The result is either empty or starts with a comma, so it can follow another component
    // directly.
    if (!drawn) return "";
    return std::string(", { \"type\": \"MeshRenderer\", \"materials\": [\"") + material +
           "\"], \"mesh\": \"" + mesh + "\" }";
}

std::string instance(const char* prefab, const std::string& name, Vec at) {
    return std::string("  { \"prefab\": \"") + prefab + "\", \"name\": \"" + name +
           "\", \"transform\": { \"position\": " + vec(at) + " } }";
}

}  // namespace

std::map<std::string, std::string> peerWorldFiles(bool bodies, bool behaviours, bool drawn) {
    // Each kind of body is a prefab, as a designer would write 300 identical boxes: the scene
    // places instances, which the loader reads once instead of 300 times.
    const std::string damping = num(dragFor(kDamping));
    // The prefabs are written whatever the flags say; bodies and behaviours decide only which
    // instances the scene places.
    std::map<std::string, std::string> files{
        {"scenes/build.json", "{ \"scenes\": [\"PeerWorld\"] }\n"},
        {"prefabs/PeerBox.json", "{ \"name\": \"Box\", \"components\": [ " + box(kBoxSize, false) +
                                     look(drawn, "PeerBox", "Cube") + " ] }\n"},
        {"prefabs/PeerTrigger.json", "{ \"name\": \"Trig\", \"components\": [ " +
                                         box(kTriggerSize, true) +
                                         ", { \"type\": \"EntryCounter\" } ] }\n"},
        {"prefabs/PeerBall.json",
         "{ \"name\": \"Ball\", \"components\": [ { \"type\": \"SphereCollider\", \"radius\": " +
             num(kBallRadius) + ", \"friction\": " + num(kFriction) +
             " }, { \"type\": \"Rigidbody\", \"mass\": 1, \"drag\": " + damping +
             ", \"angularDrag\": " + damping + " }" + look(drawn, "PeerBall", "Sphere") + " ] }\n"},
        {"prefabs/PeerBehaviour.json",
         "{ \"name\": \"Behav\", \"components\": [ { \"type\": \"TrivialBehaviour\" } ] }\n"},
    };
    std::vector<std::string> children;
    // Same order as RawWorld::build adds them: ground, boxes, triggers, runners, balls.
    if (bodies) {
        children.push_back(object("Ground", kGroundAt,
                                  box(kGroundSize, false) + look(drawn, "PeerGround", "Cube")));
        for (int i = 0; i < kStaticBoxes; ++i)
            children.push_back(instance("PeerBox", "Box" + std::to_string(i), boxAt(i)));
        for (int i = 0; i < kTriggers; ++i)
            children.push_back(instance("PeerTrigger", "Trig" + std::to_string(i), triggerAt(i)));
        for (int r = 0; r < kRunners; ++r)
            children.push_back(object("Runner" + std::to_string(r), runnerAt(r),
                                      box(kRunnerSize, false) +
                                          ", { \"type\": \"Rigidbody\", \"isKinematic\": true }" +
                                          look(drawn, "PeerRunner", "Capsule")));
        for (int i = 0; i < kBalls; ++i)
            children.push_back(instance("PeerBall", "Ball" + std::to_string(i), ballAt(i)));
    }
    if (behaviours)
        for (int i = 0; i < kBehaviours; ++i)
            children.push_back("  { \"prefab\": \"PeerBehaviour\", \"name\": \"Behav" +
                               std::to_string(i) + "\" }");
    // The scene's roots are the stock engine's world node's children; what its script does
    // (gravity, the per-step driver) sits on one more root before them.
    std::string text =
        "{ \"scene\": \"PeerWorld\", \"objects\": [\n  { \"name\": \"Driver\", \"components\": [ "
        "{ \"type\": \"PhysicsSettings\", \"gravity\": [0, " +
        num(-kGravity) + ", 0] }, { \"type\": \"PeerDriver\" } ] }";
    // The driver is already in the list, so a comma before each child is valid JSON with any
    // number of children, none included.
    for (const std::string& child : children) text += ",\n" + child;
    if (drawn) {
        text +=
            ",\n  { \"name\": \"Camera\", \"tag\": \"MainCamera\", \"components\": [ { \"type\": "
            "\"Camera\" }, "
            "{ \"type\": \"ChaseCamera\" } ] }";
        // The keys must match the material names passed to look.
        files["catalogue.json"] =
            "{ \"materials\": { \"PeerGround\": { \"color\": [0.45, 0.5, 0.45] }, \"PeerBox\": { "
            "\"color\": [0.8, 0.6, 0.3] },"
            " \"PeerRunner\": { \"color\": [0.3, 0.5, 0.9] }, \"PeerBall\": { \"color\": [0.9, "
            "0.9, 0.9] } } }\n";
    }
    files["scenes/PeerWorld.json"] = text + "\n] }\n";
    return files;
}

}  // namespace bl::peer
