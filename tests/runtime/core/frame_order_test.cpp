/*
 * Checks when the world calls behaviours: the order of callbacks inside a step, and which changes
 * act at once or wait for the step's end. Recorders write "Object.Callback" lines to one journal,
 * reached through a static pointer the fixture sets; most tests build objects, step the world and
 * compare the lines, clearing them between phases. Waking, enabling and disabling show up at once,
 * while destroys and scene loads wait. A frame() is 1/60 s but a fixed step 0.02 s, so from a
 * fresh world the first frame() holds no FixedUpdate and the second, reaching 0.033 s, holds one.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "runtime/core/world.h"
#include "tests/support/recorder.h"

namespace bl {
namespace {

using test::Journal;
using test::Recorder;
using Lines = std::vector<std::string>;

struct FrameOrder : ::testing::Test {
    Journal journal;
    World world;
    FrameOrder() { Recorder::journal = &journal; }
    ~FrameOrder() override { Recorder::journal = nullptr; }
    GameObject& make(const char* name, Transform* parent = nullptr, bool alive = true) {
        GameObject& g = world.createObject(name, parent, alive);
        g.addComponent<Recorder>();
        return g;
    }
    void frame() { world.step(1.0f / 60.0f); }
};

// A sequence that marks the step at which it resumes.
class Waiter : public Behaviour {
  public:
    void Start() override { StartSequence(run()); }
    Sequence run() {
        // Even a wait of zero seconds suspends: the sequence resumes in the next frame, between
        // Update and LateUpdate.
        co_await Seconds(0.0f);
        Recorder::journal->add(gameObject().name, "Sequence");
    }
};

// A parent's Awake and OnEnable both run before its child's, and Start waits for the first step.
// The sequence begun in that Start is missing from the first step's lines and resumes in the
// second.
TEST_F(FrameOrder, BuildWakesDepthFirstThenOneFrameRunsEveryStepInOrder) {
    GameObject& a = make("A", nullptr, false);
    make("A1", &a.transform(), false);
    GameObject& b = make("B", nullptr, false);
    b.addComponent<Waiter>();
    EXPECT_TRUE(journal.lines.empty()) << "dormant objects must not wake";
    world.bringToLife(a);
    world.bringToLife(b);
    EXPECT_EQ(journal.lines,
              (Lines{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable"}));
    journal.lines.clear();
    world.step(0.02f);  // exactly one fixed step
    EXPECT_EQ(journal.only("B."), (Lines{"B.Start", "B.FixedUpdate", "B.Update", "B.LateUpdate"}));
    journal.lines.clear();
    world.step(0.02f);
    EXPECT_EQ(journal.only("B."),
              (Lines{"B.FixedUpdate", "B.Update", "B.Sequence", "B.LateUpdate"}));
    EXPECT_EQ(journal.only("A1."), (Lines{"A1.FixedUpdate", "A1.Update", "A1.LateUpdate"}));
}

// Creates a child object during Update, once.
class Spawner : public Behaviour {
  public:
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        GameObject& g = CreateGameObject("Spawned");
        g.addComponent<Recorder>();
        // Logged after addComponent, so its place in the journal shows that the waking was
        // finished before Update went on.
        Recorder::journal->add("Spawner", "returned");
    }
};

TEST_F(FrameOrder, ObjectCreatedDuringUpdateWakesAtOnceAndUpdatesFromTheNextFrame) {
    GameObject& s = world.createObject("S");
    s.addComponent<Spawner>();
    frame();
    EXPECT_EQ(journal.lines, (Lines{"Spawned.Awake", "Spawned.OnEnable", "Spawner.returned"}));
    journal.lines.clear();
    frame();
    // Start comes in the frame after the creation. That frame takes the run past the first fixed
    // step at 0.02 s, so FixedUpdate follows directly.
    EXPECT_EQ(journal.only("Spawned.")[0], "Spawned.Start");
    EXPECT_EQ(journal.only("Spawned.")[1], "Spawned.FixedUpdate");
}

TEST_F(FrameOrder, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    make("F");
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(journal.only("F.FixedUpdate").size(), 50u);  // 1 s of 0.02 s steps
    journal.lines.clear();
    world.setTimeScale(0.0f);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(journal.only("F.FixedUpdate").empty());
    EXPECT_EQ(journal.only("F.Update").size(), 30u);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    world.setTimeScale(0.5f);
    for (int i = 0; i < 60; ++i) frame();
    // 60 frames at half scale are 0.5 s, so 25 steps; the journal was not cleared, but the frames
    // at scale zero added none.
    EXPECT_EQ(journal.only("F.FixedUpdate").size(), 25u);
}

TEST_F(FrameOrder, LongFrameIsCappedAtAThirdOfASecond) {
    make("F");
    world.step(5.0f);
    EXPECT_NEAR(world.time(), 1.0 / 3.0, 1e-6);
    // 1/3 s holds 16.67 steps of 0.02 s, and only the 16 whole ones run.
    EXPECT_EQ(journal.only("F.FixedUpdate").size(), 16u);
}

TEST_F(FrameOrder, DeactivationPairsEnableAndDisableAndStartRunsOnce) {
    GameObject& p = make("P");
    make("C", &p.transform());
    frame();
    journal.lines.clear();
    // The callbacks come from inside setActive, parent first, without waiting for a step; the
    // child is silenced though setActive was not called on it.
    p.setActive(false);
    EXPECT_EQ(journal.lines, (Lines{"P.OnDisable", "C.OnDisable"}));
    frame();
    EXPECT_EQ(journal.lines.size(), 2u) << "inactive objects get no callbacks";
    journal.lines.clear();
    p.setActive(true);
    EXPECT_EQ(journal.lines, (Lines{"P.OnEnable", "C.OnEnable"}));
    frame();
    EXPECT_TRUE(journal.only("P.Start").empty());
}

TEST_F(FrameOrder, InactiveObjectAwakesOnlyWhenFirstActivated) {
    // Neither alive nor active: bringToLife alone calls nothing here, and the first
    // setActive(true) then runs Awake as well as OnEnable.
    GameObject& g = world.createObject("Late", nullptr, false);
    g.setActive(false);
    g.addComponent<Recorder>();
    world.bringToLife(g);
    EXPECT_TRUE(journal.lines.empty());
    g.setActive(true);
    EXPECT_EQ(journal.lines, (Lines{"Late.Awake", "Late.OnEnable"}));
}

TEST_F(FrameOrder, DisablingABehaviourStopsItsCallbacksOnly) {
    GameObject& g = make("G");
    frame();
    journal.lines.clear();
    g.getComponent<Recorder>()->setEnabled(false);
    frame();
    EXPECT_EQ(journal.lines, (Lines{"G.OnDisable"}));
}

TEST_F(FrameOrder, DestroyWaitsForTheEndOfTheFrame) {
    GameObject& p = make("P");
    make("C", &p.transform());
    frame();
    journal.lines.clear();
    Ref<GameObject> ref(p);
    Destroy(p);
    EXPECT_TRUE(ref) << "a destroy takes effect at the end of the frame";
    frame();
    EXPECT_FALSE(ref);
    // The child goes with its parent, but first gets a full last frame; OnDisable and OnDestroy
    // come after its LateUpdate.
    EXPECT_EQ(journal.only("C."),
              (Lines{"C.FixedUpdate", "C.Update", "C.LateUpdate", "C.OnDisable", "C.OnDestroy"}));
    EXPECT_TRUE(world.objects().empty());
}

// A scene source built in code: each scene is a list of object names with recorders.
class CodeScenes : public SceneSource {
  public:
    std::vector<std::pair<std::string, std::vector<std::string>>> scenes;
    int sceneCount() const override { return static_cast<int>(scenes.size()); }
    std::string sceneName(int i) const override {
        return i >= 0 && i < sceneCount() ? scenes[i].first : std::string();
    }
    int buildIndexOf(const std::string& n) const override {
        for (int i = 0; i < sceneCount(); ++i)
            if (scenes[i].first == n) return i;
        return -1;
    }
    // Does not touch the world: an unknown name fills error and returns null, so a load can be
    // refused with the old scene intact. A found scene gets its own copy of the names for build to
    // use later.
    std::unique_ptr<PreparedScene> prepare(const std::string& n, std::string& error) override {
        const int i = buildIndexOf(n);
        if (i < 0) {
            error = "no scene " + n;
            return nullptr;
        }
        struct Built : PreparedScene {
            std::vector<std::string> names;
            void build(World& w) override {
                for (const auto& name : names) {
                    GameObject& g = w.createObject(name, nullptr, false);
                    g.addComponent<Recorder>();
                    w.bringToLife(g);
                }
            }
        };
        auto b = std::make_unique<Built>();
        b->names = scenes[i].second;
        return b;
    }
};

// Index 1 is Second. Drop lives through the whole frame after LoadScene and is then destroyed;
// Fresh is built after that frame's callbacks, so it has woken but not started. The last part asks
// for a name the source lacks, and prepare's error reaches onLoadRefused.
TEST_F(FrameOrder, SceneLoadIsDeferredAndKeepsSurvivors) {
    CodeScenes scenes;
    scenes.scenes = {{"First", {"Keep", "Drop"}}, {"Second", {"Fresh"}}};
    world.setSceneSource(&scenes);
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("First", error)) << error;
    DontDestroyOnLoad(*world.findObject("Keep"));
    frame();
    journal.lines.clear();
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "First") << "the load waits for the frame's end";
    frame();
    EXPECT_EQ(SceneManager::activeSceneName(), "Second");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    EXPECT_NE(world.findObject("Keep"), nullptr);
    EXPECT_EQ(world.findObject("Drop"), nullptr);
    EXPECT_EQ(journal.only("Drop."), (Lines{"Drop.FixedUpdate", "Drop.Update", "Drop.LateUpdate",
                                            "Drop.OnDisable", "Drop.OnDestroy"}));
    EXPECT_EQ(journal.only("Fresh."), (Lines{"Fresh.Awake", "Fresh.OnEnable"}));
    EXPECT_TRUE(journal.only("Keep.OnDestroy").empty());

    std::string refused;
    world.onLoadRefused = [&](const std::string& e) { refused = e; };
    SceneManager::LoadScene("Nowhere");
    frame();
    EXPECT_EQ(refused, "no scene Nowhere");
    EXPECT_EQ(SceneManager::activeSceneName(), "Second") << "a refused load changes nothing";
    EXPECT_NE(world.findObject("Fresh"), nullptr);
}

// Results follow creation order, and the inactive object is left out altogether: three recorders
// give two results.
TEST_F(FrameOrder, FindsActiveBehavioursOnlyInSceneOrder) {
    make("One");
    GameObject& two = make("Two");
    make("Three");
    two.setActive(false);
    auto found = FindObjectsOfType<Recorder>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject().name, "One");
    EXPECT_EQ(found[1]->gameObject().name, "Three");
}

}  // namespace
}  // namespace bl
