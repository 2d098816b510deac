// The shipped assets: every scene of the build list and every prefab prepares without a
// fault, and the build list is the one the game expects (loading scene first, then PlayArea).
#include <gtest/gtest.h>

#include "game/audio/sound_manager.h"
#include "game/level/play_area.h"
#include "game/register_types.h"
#include "platform/core/scene.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/runtime_types.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

TEST(ShippedScenes, EverySceneAndPrefabIsSound) {
    registerRuntimeTypes();
    registerGameTypes();
    SceneSourceOpenResult opened = JsonSceneSource::open(BRAINLANE_ASSET_DIR);
    ASSERT_TRUE(opened.source) << opened.error;
    const std::vector<std::string> faults = opened.source->checkAll();
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;

    EXPECT_EQ(opened.source->sceneName(0), "Loading");
    EXPECT_EQ(opened.source->buildIndexOf("PlayArea"), 1);
    // The templates the game spawns by name are all there.
    for (const char* name :
         {"Collect_Effect", "Break_Door_Glass", "M_ShieldGreen", "M_ShieldRED", "Magic_Goal",
          "Small_Glass", "Small_Glass_side1", "Small_Glass_side2", "Win_BrokenGlass"}) {
        std::string error;
        EXPECT_NE(opened.source->prefab(name, error), nullptr) << name << ": " << error;
    }
}

// The shipped scenes played from a fresh install: the loading scene's sound manager is the one
// that lives on, its music check starts the music, and the level scene sets up level 1.
TEST(ShippedScenes, LoadingSceneLeadsIntoLevelOne) {
    test::GameWorld g;
    SceneSourceOpenResult opened = JsonSceneSource::open(BRAINLANE_ASSET_DIR);
    ASSERT_TRUE(opened.source) << opened.error;
    opened.source->install(g.world);
    std::string error;
    ASSERT_TRUE(g.world.loadSceneNow("Loading", error)) << error;
    g.seconds(0.1f);
    ASSERT_TRUE(Sound_Manager::instance);
    Sound_Manager* manager = Sound_Manager::instance.get();
    EXPECT_EQ(g.audio.plays("Playarea_BG"), 1) << "music is on by default";

    g.seconds(1.2f);
    ASSERT_EQ(g.world.activeSceneName(), "PlayArea");
    EXPECT_EQ(Sound_Manager::instance.get(), manager)
        << "the level scene's copy gives way to the first";
    EXPECT_EQ(FindObjectsOfType<Sound_Manager>().size(), 1u);
    ASSERT_TRUE(playArea::instance);
    const playArea& level = *playArea::instance;
    EXPECT_EQ(level.Current_LEVEL_TXT_Home_SC->text, "L 1");
    EXPECT_EQ(level.FAIL_DIALOG_LVL_No_TXT->text, "L 1");
    ASSERT_EQ(level.All_Environment_Obj.size(), 10u);
    EXPECT_TRUE(level.All_Environment_Obj[0]->activeSelf());
    for (std::size_t i = 1; i < level.All_Environment_Obj.size(); ++i)
        EXPECT_FALSE(level.All_Environment_Obj[i]->activeSelf()) << i;
    ASSERT_NE(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(RenderSettings::skybox()->name, "Sky_Day");
    opened.source->uninstall();
    // The objects hold catalogue assets: take them down before the source goes.
    for (const auto& o : g.world.objects()) Destroy(*o);
    g.frames(1);
}

}  // namespace
}  // namespace bl
