// The shipped assets: every scene of the build list and every prefab prepares without a
// fault, and the build list is the one the game expects (loading scene first, then PlayArea).
#include <gtest/gtest.h>

#include "game/arithmetic/math_door_glass.h"
#include "game/audio/sound_manager.h"
#include "game/frontend/feedback.h"
#include "game/level/play_area.h"
#include "game/race/finish_line.h"
#include "game/register_types.h"
#include "platform/core/scene.h"
#include "platform/ui.h"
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

// What a player hears and sees at an answer, wired as the shipped scenes wire it: a right pane
// plays the positive sound and shows "+1"; a wrong one plays the negative sound, shows "-1"
// and flashes the screen red. The finish line has bursts to set off when the runner wins.
TEST(ShippedScenes, AnswersSoundAndShowAndTheFinishLineBursts) {
    test::GameWorld g;
    SceneSourceOpenResult opened = JsonSceneSource::open(BRAINLANE_ASSET_DIR);
    ASSERT_TRUE(opened.source) << opened.error;
    opened.source->install(g.world);
    std::string error;
    ASSERT_TRUE(g.world.loadSceneNow("Loading", error)) << error;
    g.seconds(1.3f);
    ASSERT_EQ(g.world.activeSceneName(), "PlayArea");
    ASSERT_TRUE(playArea::instance);
    GameObject* play = FindGameObject("Play_Button");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->getComponent<Button>()->click());
    g.seconds(0.5f);
    Brain_Change_Feedback* feedback = FindObjectOfType<Brain_Change_Feedback>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_TRUE(feedback->flash);
    const Text& change = *feedback->gameObject().getComponent<Text>();

    struct Case {
        bool right;
        const char* heard;
        const char* unheard;
        const char* shown;
        bool flash;
    };
    playArea::instance->Cur_Brain_Power = 3.0f;
    g.frames(1);
    for (const Case& c : {Case{true, "PositiveObject", "NagativeObject", "+1", false},
                          Case{false, "NagativeObject", "PositiveObject", "-1", true}}) {
        SCOPED_TRACE(c.shown);
        std::vector<Math_Door_Glass*> panes = FindObjectsOfType<Math_Door_Glass>();
        ASSERT_GT(panes.size(), 3u) << "the level has sets of answer panes";
        g.audio.clear();
        // The first set for the right answer, the last for the wrong one: a set answers once.
        (c.right ? panes.front() : panes.back())->CheckAnswer(c.right);
        g.frames(2);
        EXPECT_EQ(g.audio.plays(c.heard), 1);
        EXPECT_EQ(g.audio.plays(c.unheard), 0);
        EXPECT_EQ(g.audio.plays("Glass_Break"), 1) << "the pane breaks audibly";
        for (const auto& e : g.audio.events()) {
            if (e.what == NullAudio::What::Play && e.source == c.heard) {
                EXPECT_FALSE(e.clip.empty()) << "a source with a clip to play";
            }
        }
        EXPECT_EQ(change.text, c.shown);
        EXPECT_EQ(feedback->flash->color.a > 0.0f, c.flash);
        g.seconds(1.0f);
        EXPECT_EQ(change.text, "") << "the figure goes again";
    }

    std::vector<FinishLine*> lines = FindObjectsOfType<FinishLine>();
    ASSERT_FALSE(lines.empty());
    for (const FinishLine* line : lines) {
        EXPECT_FALSE(line->Burst.empty()) << "a finish line without a burst";
        for (const Ref<ParticleSystem>& b : line->Burst) EXPECT_TRUE(b) << "a burst is missing";
    }
    opened.source->uninstall();
    for (const auto& o : g.world.objects()) Destroy(*o);
    g.frames(1);
}

}  // namespace
}  // namespace bl
