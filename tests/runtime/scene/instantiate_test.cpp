// Instantiate builds a live copy of a prefab: its own objects, references inside the copy
// pointing into the copy, Awake and OnEnable run as it is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "tests/runtime/scene/scene_test_types.h"

namespace bl::test {
namespace {

// Runs Instantiate and Resources::Load against a world whose prefabs come from in-memory JSON. The
// fixture opens a source holding one good prefab and one refused one, then installs it in the
// world, which must happen before a test loads anything by name. Each test takes a Prefab from
// Load, makes copies with one of the Instantiate overloads, and reads the result through
// transforms, Probe fields and the world's object list. The recycling test also destroys a copy
// and steps the world, so that the next copy can take over its storage.
const char* kSpark = R"({ "name": "Spark", "transform": { "position": [0, 5, 0] },
  "components": [ { "type": "Probe", "other": { "ref": "core" }, "peer": { "ref": "core" },
                    "spawn": "Spark", "label": "spark" } ],
  "children": [ { "id": "core", "name": "Core", "transform": { "position": [0, 1, 0] },
                  "components": [ { "type": "Probe", "label": "core" } ] } ] })";

class Instantiation : public ::testing::Test {
  protected:
    void SetUp() override {
        registerTestTypes();
        // Opening succeeds although Broken holds a count of 99, outside 0..10. A prefab's contents
        // are judged when it is loaded, which the last test depends on.
        SceneSourceOpenResult opened = JsonSceneSource::fromFiles(
            testFiles("{}", {{"Spark", kSpark},
                             {"Broken", R"({"components": [{"type": "Probe", "count": 99}]})"}}));
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // source.
        ASSERT_TRUE(opened.source) << opened.error;
        source = std::move(opened.source);
        source->install(world);
    }

    World world;
    std::unique_ptr<JsonSceneSource> source;
};

TEST_F(Instantiation, BuildsALiveCopyWiredToItself) {
    const Prefab* spark = Resources::Load("Spark");
    ASSERT_NE(spark, nullptr);
    GameObject& a = Instantiate(*spark, Vector3(3, 0, 0), Quaternion::Euler(0, 180, 0));
    GameObject& b = Instantiate(*spark, Vector3(-3, 0, 0), Quaternion());
    ASSERT_NE(&a, &b);
    EXPECT_TRUE(a.activeInHierarchy());
    // The position passed in replaces the prefab root's own [0, 5, 0] and is not added to it: y is
    // 0, not 5.
    EXPECT_EQ(a.transform().position(), Vector3(3, 0, 0));
    // The angle is read back out of a rotation, so it is compared with a tolerance.
    EXPECT_NEAR(a.transform().eulerAngles().y, 180.0f, 1e-3f);

    Probe& pa = *a.getComponent<Probe>();
    Probe& pb = *b.getComponent<Probe>();
    Transform* coreA = a.transform().find("Core");
    ASSERT_NE(coreA, nullptr);
    EXPECT_EQ(pa.other.get(), &coreA->gameObject())
        << "a reference inside the prefab points into its copy";
    // The JSON gives peer only the id "core", with no component named. The type of the field
    // selects the Probe on that object.
    EXPECT_EQ(pa.peer.get(), coreA->gameObject().getComponent<Probe>());
    // Checking the second copy too rules out both copies sharing one Core.
    EXPECT_EQ(pb.other.get(), &b.transform().find("Core")->gameObject());
    EXPECT_EQ(pa.otherAtAwake, "Core") << "Awake ran with the copy complete";
    EXPECT_EQ(pa.enables, 1);
    EXPECT_EQ(coreA->gameObject().getComponent<Probe>()->enables, 1);
    // The field holds the same Prefab that Load returned, not a copy of it. Naming itself here
    // builds nothing, so it is no cycle, unlike a prefab nested among its own children.
    EXPECT_EQ(pa.spawn, spark) << "a prefab may name itself in a field";

    // Field values belong to one copy: a change to the first must not show in the second.
    pa.label = "changed";
    EXPECT_EQ(pb.label, "spark");
}

TEST_F(Instantiation, KeepsTheLocalTransformUnderAParent) {
    GameObject& holder = world.createObject("Holder");
    holder.transform().setPosition(Vector3(10, 0, 0));
    GameObject& copy = Instantiate(*Resources::Load("Spark"), holder.transform());
    EXPECT_EQ(copy.transform().parent(), &holder.transform());
    EXPECT_EQ(copy.transform().localPosition(), Vector3(0, 5, 0));
    // The prefab's local [0, 5, 0] is kept under a holder at x = 10, which gives 10 + 0, 0 + 5, 0.
    EXPECT_EQ(copy.transform().position(), Vector3(10, 5, 0));
    // With neither parent nor position given, the prefab's own position becomes the world
    // position.
    GameObject& loose = Instantiate(*Resources::Load("Spark"));
    EXPECT_EQ(loose.transform().parent(), nullptr);
    EXPECT_EQ(loose.transform().position(), Vector3(0, 5, 0));
}

// A copy spawned into the storage a destroyed one gave back must start as a new copy does,
// whatever the old one had been through: fields, wiring, children, enabled and active flags,
// callbacks, and its place at the end of the scene order.
TEST_F(Instantiation, ACopyInRecycledStorageStartsAsANewOne) {
    const Prefab* spark = Resources::Load("Spark");
    ASSERT_NE(spark, nullptr);
    GameObject& old = Instantiate(*spark, Vector3(1, 0, 0), Quaternion());
    // Addresses are kept as plain pointers because they are only compared later and never followed
    // once the objects are gone.
    std::vector<const void*> oldStorage;
    Ref<GameObject> oldRoot(old);
    Ref<Probe> oldProbe(*old.getComponent<Probe>());
    // Collects the root, its Core and the components of both. The root alone gives three
    // addresses: itself and its two components.
    for (GameObject* g : {&old, &old.transform().find("Core")->gameObject()}) {
        oldStorage.push_back(g);
        for (const auto& c : g->components()) oldStorage.push_back(c.get());
    }
    // Everything a run might do to a shot before it is destroyed.
    Probe& p = *oldProbe;
    p.label = "worn";
    p.count = 7;
    p.numbers = {1, 2, 3};
    p.hits = 5;
    p.setEnabled(false);
    old.tag = "Ball";
    old.transform().find("Core")->gameObject().setActive(false);
    old.transform().setPosition(Vector3(40, 2, 9));
    Destroy(old);
    // The destruction is checked only after a step, which gives the world its chance to carry it
    // out.
    world.step(1.0f / 60.0f);
    ASSERT_FALSE(oldRoot);
    ASSERT_FALSE(oldProbe);

    // This copy must be made before the fresh one, so that it is the one to take the freed
    // storage. The fresh copy then needs storage of its own and serves as the model to compare
    // with.
    GameObject& reused = Instantiate(*spark, Vector3(1, 0, 0), Quaternion());
    GameObject& fresh = Instantiate(*spark, Vector3(1, 0, 0), Quaternion());
    std::vector<const void*> reusedStorage;
    for (GameObject* g : {&reused, &reused.transform().find("Core")->gameObject()}) {
        reusedStorage.push_back(g);
        for (const auto& c : g->components()) reusedStorage.push_back(c.get());
    }
    // Sorting makes this a comparison of sets: which object landed in which slot does not matter.
    std::sort(oldStorage.begin(), oldStorage.end());
    std::sort(reusedStorage.begin(), reusedStorage.end());
    EXPECT_EQ(reusedStorage, oldStorage) << "the copy should be built where the old one was";
    // The old address is live again here, so a handle that went by address alone would now find
    // the new copy.
    EXPECT_FALSE(oldRoot) << "a handle to the destroyed copy stays null";
    EXPECT_FALSE(oldProbe);

    // Turns a copy into one line of text per object, root first and then its direct children. It
    // goes one level deep, which covers Spark and its Core.
    auto describe = [](GameObject& g) {
        std::vector<std::string> out;
        auto one = [&](GameObject& o) {
            // The result is dereferenced unchecked, so each object described must carry a Probe.
            const Probe& q = *o.getComponent<Probe>();
            std::string line =
                o.name + " tag=" + o.tag + " active=" + std::to_string(o.activeSelf()) + "/" +
                std::to_string(o.activeInHierarchy()) +
                " components=" + std::to_string(o.components().size()) +
                " enabled=" + std::to_string(q.enabled()) + " label=" + q.label +
                " count=" + std::to_string(q.count) +
                " numbers=" + std::to_string(q.numbers.size()) + " hits=" + std::to_string(q.hits) +
                " enables=" + std::to_string(q.enables) + " awake=" + q.otherAtAwake;
            const Vector3 at = o.transform().position();
            line += " at=" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
                    std::to_string(at.z);
            out.push_back(line);
        };
        one(g);
        for (std::size_t i = 0; i < g.transform().childCount(); ++i)
            one(g.transform().child(i).gameObject());
        return out;
    };
    // Anything left over from the old copy shows up as a difference, such as count=7 against
    // count=0.
    EXPECT_EQ(describe(reused), describe(fresh));
    // The literal text catches a fault that both copies share, which comparing them with each
    // other would miss.
    EXPECT_EQ(describe(reused).front(),
              "Spark tag=Untagged active=1/1 components=2 enabled=1 label=spark count=0 "
              "numbers=0 hits=0 enables=1 awake=Core at=1.000000,0.000000,0.000000");
    Probe& rp = *reused.getComponent<Probe>();
    EXPECT_EQ(rp.other.get(), &reused.transform().find("Core")->gameObject())
        << "the wiring points into the new copy";

    // Scene order: the reused copy is a new object, after everything made before it.
    const auto& objects = world.objects();
    // Returns the list's size for an object that is not in it. A missing fresh copy would then
    // fail the last check, since size + 2 is not size.
    auto indexOf = [&](const GameObject& g) {
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i].get() == &g) return i;
        return objects.size();
    };
    EXPECT_LT(indexOf(reused), indexOf(fresh));
    // In a list of n objects the fresh root must sit at n - 2 and its Core at n - 1.
    EXPECT_EQ(indexOf(fresh) + 2, objects.size()) << "the fresh copy and its child come last";
}

TEST_F(Instantiation, LoadGivesNullForAbsentOrRefusedPrefabs) {
    EXPECT_EQ(Resources::Load("Sparks"), nullptr);
    // Capture starts after the absent name was tried, so the lines compared below come from
    // loading Broken alone.
    LogCapture log;
    EXPECT_EQ(Resources::Load("Broken"), nullptr);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "Resources.Load: prefabs/Broken.json: /components/0/count: integer out of range: "
                  "expected 0..10, found 99"}));
    source->uninstall();
    EXPECT_EQ(Resources::Load("Spark"), nullptr) << "no source installed";
}

}  // namespace
}  // namespace bl::test
