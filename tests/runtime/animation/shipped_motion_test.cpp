// The motion sets the game ships, on the templates that name them: every file reads, every
// child a set keys exists on every runner skin and door group, every clip those players know
// has keys, and the runner's legs and the doors really move.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/animation.h"
#include "platform/core/scene.h"
#include "runtime/animation/motion.h"
#include "runtime/animation/motion_file.h"
#include "runtime/core/log.h"
#include "tests/support/game_world.h"
#include "tests/support/json_scene.h"
#include "tests/support/prefab_level.h"

namespace bl {
namespace {

const char* kScene = R"({ "scene": "Motion", "objects": [
  { "prefab": "Runner_Skins", "id": "skins" },
  { "prefab": "Door_Obstacle_System", "id": "doors", "transform": { "position": [0, 0, 8] } },
  { "prefab": "Smasher", "id": "smasher", "transform": { "position": [1, 0, 20] } } ] })";

struct ShippedMotion : ::testing::Test {
    test::GameWorld g;
    std::unique_ptr<JsonSceneSource> source;
    std::vector<std::string> faults;

    ShippedMotion() {
        MotionLibrary::install(
            readMotionFolder(std::filesystem::path(BRAINLANE_ASSET_DIR) / "animations", &faults));
        auto files = test::shippedPrefabFiles();
        files["scenes/build.json"] = R"({"scenes": ["Motion"]})";
        files["scenes/Motion.json"] = kScene;
        EXPECT_TRUE(test::loadJsonScene(g.world, std::move(files), "Motion", source));
        g.frames(1);
    }
    ~ShippedMotion() override { MotionLibrary::clear(); }
    Transform& child(const char* objectName, const char* path) {
        GameObject* o = FindGameObject(objectName);
        EXPECT_NE(o, nullptr) << objectName;
        Transform* t = o ? o->transform().find(path) : nullptr;
        EXPECT_NE(t, nullptr) << objectName << "/" << path;
        return *t;
    }
};

TEST_F(ShippedMotion, EverySetReadsAndEveryClipOfItsPlayersMovesNamedChildren) {
    EXPECT_TRUE(faults.empty()) << faults.front();
    int players = 0;
    LogCapture log;
    for (Animation* anim : FindObjectsOfType<Animation>()) {
        if (anim->motion.empty()) continue;
        ++players;
        const MotionSet* set = MotionLibrary::find(anim->motion);
        ASSERT_NE(set, nullptr) << anim->motion;
        for (const std::string& clip : anim->clips) {
            EXPECT_NE(set->clip(clip), nullptr) << anim->motion << " has no keys for " << clip;
            anim->Play(clip);
            g.frames(1);
        }
        for (const auto& [name, clip] : set->clips)
            EXPECT_NE(std::find(anim->clips.begin(), anim->clips.end(), name), anim->clips.end())
                << anim->gameObject().name << " never plays " << anim->motion << "'s " << name;
    }
    EXPECT_GE(players, 3) << "the active skin, the door group and the smasher";
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(ShippedMotion, TheRunnerRunsAndTheDoorsOpenAndClose) {
    GameObject* skin = FindGameObject("Skin_1");
    ASSERT_NE(skin, nullptr);
    Animation* anim = skin->getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    Transform& leg = child("Skin_1", "Body/Leg_L");
    anim->Play("run_aim");
    g.frames(1);
    const Quaternion early = leg.localRotation();
    g.seconds(0.4f);
    EXPECT_GT(Quaternion::Angle(early, leg.localRotation()), 50.0f)
        << "the leg swings through the stride";

    Animation* doors = FindGameObject("Doors")->getComponent<Animation>();
    Transform& left = child("Doors", "Door_1");
    const float closedY = left.localPosition().y;
    doors->Play("door_open");
    g.seconds(0.6f);
    EXPECT_LT(left.localPosition().y, closedY - 1.5f) << "the door sinks out of the way";
    doors->Play("door_close");
    g.seconds(0.6f);
    EXPECT_NEAR(left.localPosition().y, closedY, 1e-4f);
}

// The hammer swings on its own from the start, high enough to run under, then down to the
// track, over and over: a runner can time its way past.
TEST_F(ShippedMotion, TheSmasherRisesAndSlamsOnItsOwnForEver) {
    Transform& hammer = child("Smasher", "Smasher_Hammer");
    float top = -1e9f, bottom = 1e9f;
    int slams = 0;
    bool down = false;
    for (int f = 0; f < 60 * 6; ++f) {
        g.frames(1);
        const float y = hammer.localPosition().y;
        top = std::max(top, y);
        bottom = std::min(bottom, y);
        if (y < 1.0f && !down) ++slams;
        down = y < 1.0f;
    }
    // Its lowest edge clears a runner (1.6 tall) at the top and meets the track at the bottom.
    EXPECT_GT(top - hammer.lossyScale().y / 2.0f, 1.6f);
    EXPECT_LT(bottom - hammer.lossyScale().y / 2.0f, 0.05f);
    EXPECT_GE(slams, 2) << "six seconds hold two slams or more";
}

}  // namespace
}  // namespace bl
