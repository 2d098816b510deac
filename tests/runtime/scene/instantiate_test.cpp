// Instantiate builds a live copy of a prefab: its own objects, references inside the copy
// pointing into the copy, Awake and OnEnable run as it is made.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "tests/runtime/scene/scene_test_types.h"

namespace bl::test {
namespace {

const char* kSpark = R"({ "name": "Spark", "transform": { "position": [0, 5, 0] },
  "components": [ { "type": "Probe", "other": { "ref": "core" }, "peer": { "ref": "core" },
                    "spawn": "Spark", "label": "spark" } ],
  "children": [ { "id": "core", "name": "Core", "transform": { "position": [0, 1, 0] },
                  "components": [ { "type": "Probe", "label": "core" } ] } ] })";

class Instantiation : public ::testing::Test {
  protected:
    void SetUp() override {
        registerTestTypes();
        SceneSourceOpenResult opened = JsonSceneSource::fromFiles(
            testFiles("{}", {{"Spark", kSpark},
                             {"Broken", R"({"components": [{"type": "Probe", "count": 99}]})"}}));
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
    EXPECT_EQ(a.transform().position(), Vector3(3, 0, 0));
    EXPECT_NEAR(a.transform().eulerAngles().y, 180.0f, 1e-3f);

    Probe& pa = *a.getComponent<Probe>();
    Probe& pb = *b.getComponent<Probe>();
    Transform* coreA = a.transform().find("Core");
    ASSERT_NE(coreA, nullptr);
    EXPECT_EQ(pa.other.get(), &coreA->gameObject())
        << "a reference inside the prefab points into its copy";
    EXPECT_EQ(pa.peer.get(), coreA->gameObject().getComponent<Probe>());
    EXPECT_EQ(pb.other.get(), &b.transform().find("Core")->gameObject());
    EXPECT_EQ(pa.otherAtAwake, "Core") << "Awake ran with the copy complete";
    EXPECT_EQ(pa.enables, 1);
    EXPECT_EQ(coreA->gameObject().getComponent<Probe>()->enables, 1);
    EXPECT_EQ(pa.spawn, spark) << "a prefab may name itself in a field";

    pa.label = "changed";
    EXPECT_EQ(pb.label, "spark");
}

TEST_F(Instantiation, KeepsTheLocalTransformUnderAParent) {
    GameObject& holder = world.createObject("Holder");
    holder.transform().setPosition(Vector3(10, 0, 0));
    GameObject& copy = Instantiate(*Resources::Load("Spark"), holder.transform());
    EXPECT_EQ(copy.transform().parent(), &holder.transform());
    EXPECT_EQ(copy.transform().localPosition(), Vector3(0, 5, 0));
    EXPECT_EQ(copy.transform().position(), Vector3(10, 5, 0));
    GameObject& loose = Instantiate(*Resources::Load("Spark"));
    EXPECT_EQ(loose.transform().parent(), nullptr);
    EXPECT_EQ(loose.transform().position(), Vector3(0, 5, 0));
}

TEST_F(Instantiation, LoadGivesNullForAbsentOrRefusedPrefabs) {
    EXPECT_EQ(Resources::Load("Sparks"), nullptr);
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
