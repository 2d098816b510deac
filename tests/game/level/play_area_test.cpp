/*
 * Puts the level controller in a small game world and checks what a level start leaves in the
 * store, on the labels and in the scene. A rig creates the controller and hands it environments
 * and labels; a first frame then carries out the start, and some tests call the reset directly to
 * repeat the choices it makes. Stored levels have to be written before that frame. Store, time
 * scale and sky are reached through static calls, so the tests set the values they depend on.
 */
#include "game/level/play_area.h"

#include <gtest/gtest.h>

#include "game/common/keys.h"
#include "platform/core/time.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

// A level controller with `envCount` environments and its four labels.
struct LevelRig {
    playArea* level = nullptr;
    std::vector<GameObject*> envs;
    std::vector<Text*> labels;

    LevelRig(test::GameWorld& g, int envCount) {
        GameObject& root = g.world.createObject("Level");
        level = &root.addComponent<playArea>();
        // Slot n plays the environment at list index n - 1, so the order of creation matters here.
        for (int i = 0; i < envCount; ++i) {
            GameObject& e = g.world.createObject("Env" + std::to_string(i + 1));
            envs.push_back(&e);
            level->All_Environment_Obj.emplace_back(e);
        }
        Ref<Text>* slots[] = {&level->Current_LEVEL_TXT_Home_SC, &level->TEST_LVL_No_TXT,
                              &level->COMP_DIALOG_LVL_No_TXT, &level->FAIL_DIALOG_LVL_No_TXT};
        for (Ref<Text>* s : slots) {
            Text& t = g.world.createObject("Label").addComponent<Text>();
            labels.push_back(&t);
            *s = t;
        }
    }
    // Gives zero-based indices, so {6} stands for slot 7. It collects every active environment
    // rather than the first, so one left on by mistake fails the comparison.
    std::vector<int> shownEnvironments() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < envs.size(); ++i)
            if (envs[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST(LevelStartTable, SettlesSlotShownLevelAndEnvironmentFromTheStore) {
    struct Case {
        int level, shown, marker, envCount;
        int wantLevel, wantShown;
        std::vector<int> wantEnv;
    };
    const Case cases[] = {
        {0, 0, 0, 10, 1, 1, {0}},        // fresh install
        {7, 3, 100, 10, 7, 7, {6}},      // shown level raised to the slot
        {10, 15, 100, 10, 10, 15, {9}},  // slot 10 uses the last environment
        {6, 11, 100, 10, 6, 11, {5}},    // shown 11 plays slot 6
        {6, 11, 0, 10, 1, 1, {0}},       // progress without the marker: back to 1, once
        {10, 12, 100, 5, 10, 12, {}},    // too few environments: none shown, no overrun
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " shown " << c.shown
                                          << " marker " << c.marker << " envs " << c.envCount);
        test::GameWorld g;
        // All three keys are written for each row, so no row leans on values stored by the one
        // before, and they are in place before the controller exists.
        Settings::SetInt(keys::GAME_LEVEL, c.level);
        Settings::SetInt(keys::DISPLAY_LVL_NUMBER, c.shown);
        Settings::SetInt(keys::GAME_LEVEL_Direct1, c.marker);
        LevelRig rig(g, c.envCount);
        g.frames(1);
        EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), c.wantLevel);
        EXPECT_EQ(Settings::GetInt(keys::DISPLAY_LVL_NUMBER), c.wantShown);
        // The marker ends at 100 even when it began at 0. That is why the fall back to level 1
        // happens once: the next start finds the marker set.
        EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL_Direct1), 100);
        for (Text* t : rig.labels) EXPECT_EQ(t->text, "L " + std::to_string(c.wantShown));
        EXPECT_EQ(rig.shownEnvironments(), c.wantEnv);
        EXPECT_FLOAT_EQ(rig.level->Cur_Brain_Power, 1.0f);
    }
}

struct LevelStart : ::testing::Test {
    test::GameWorld g;
    playArea* level = nullptr;
    // The rig is a temporary and only its pointer lists go with it. The objects belong to the
    // world, so the controller stays usable afterwards.
    void build() { level = LevelRig(g, 10).level; }
};

TEST_F(LevelStart, FreshInstallKeepsTheScreenAwakeAndFillsTheBrainBar) {
    build();
    Image& bar = g.world.createObject("Bar").addComponent<Image>();
    level->Brain_fillbar = bar;
    // Stopped time before the first frame shows that the start itself sets the scale back to 1.
    Time::setTimeScale(0.0f);
    g.frames(1);
    EXPECT_TRUE(g.app.keepAwake);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NEAR(bar.fillAmount(), 1.0f / 6.0f, 1e-6f);
    // Power 1 fills a sixth of the bar, so 9 would come to 1.5 and has to be cut to 1.
    level->Cur_Brain_Power = 9.0f;
    g.frames(1);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f) << "a fill is limited to 0..1";
}

TEST_F(LevelStart, SkyIsChosenByBandAndTurnsWithGameTime) {
    Material bands[5];
    Material own;
    RenderSettings::setSkybox(&own);
    build();
    g.frames(1);
    EXPECT_EQ(RenderSettings::skybox(), &own) << "an empty sky list keeps the scene's sky";
    for (Material& m : bands) level->All_SkyBox.push_back(&m);
    // The pairs sit on the band edges and fit (slot - 1) / 10 in whole numbers: 10 gives 0, 11
    // gives 1, 40 gives 3 and 41 gives 4.
    const std::pair<int, int> slotToBand[] = {{1, 0},  {10, 0}, {11, 1}, {20, 1},
                                              {25, 2}, {40, 3}, {41, 4}};
    for (auto [slot, band] : slotToBand) {
        Settings::SetInt(keys::GAME_LEVEL, slot);
        level->Level_Data_Reset();
        EXPECT_EQ(RenderSettings::skybox(), &bands[band]) << "slot " << slot;
    }
    g.frames(59);
    // The last band became the sky only after the first frame, yet its angle must match the whole
    // clock time at half a degree per second. An angle added up frame by frame would lag behind.
    const float t = Time::time();
    EXPECT_NEAR(RenderSettings::skybox()->getFloat("_Rotation"), t * 0.5f, 1e-5f);
    Time::setTimeScale(0.0f);
    g.frames(60);
    EXPECT_NEAR(RenderSettings::skybox()->getFloat("_Rotation"), t * 0.5f, 1e-5f);
}

TEST_F(LevelStart, FlyingObjectShowsOnAboutHalfOfTheStarts) {
    build();
    GameObject& flyer = g.world.createObject("Flyer");
    level->Flying_Object = flyer;
    g.frames(1);
    int shown = 0;
    for (int i = 0; i < 400; ++i) {
        level->Level_Data_Reset();
        shown += flyer.activeSelf() ? 1 : 0;
    }
    // With even odds 400 starts average 200 with a standard deviation of 10, so both limits lie
    // five deviations out and a chance failure is very unlikely.
    EXPECT_GT(shown, 150);
    EXPECT_LT(shown, 250);
}

TEST_F(LevelStart, RightAndWrongEffectsLeaveExactlyOneOfTheirKindVisible) {
    build();
    Animation& anim = g.world.createObject("BrainAnim").addComponent<Animation>();
    anim.clips = {"pulse"};
    level->Brain_Fill_Anim = anim;
    std::vector<GameObject*> right, wrong;
    for (int i = 0; i < 3; ++i) {
        right.push_back(&g.world.createObject("R"));
        wrong.push_back(&g.world.createObject("W"));
        level->Right_Ans_Effect.emplace_back(*right.back());
        level->Wrong_Ans_Effect.emplace_back(*wrong.back());
    }
    g.frames(1);
    auto visible = [](const std::vector<GameObject*>& v) {
        return std::count_if(v.begin(), v.end(), [](GameObject* o) { return o->activeSelf(); });
    };
    // The order matters: the first right call has to hide the wrong effect, and the second must
    // not leave two right ones showing.
    level->Call_Wrong_Emoji();
    level->Call_Right_Emoji();
    level->Call_Right_Emoji();
    EXPECT_EQ(visible(right), 1);
    EXPECT_EQ(visible(wrong), 0);
    EXPECT_TRUE(anim.IsPlaying("pulse"));
}

TEST_F(LevelStart, SwipeHintWaitsThreeSecondsOfGameTime) {
    build();
    GameObject& hint = g.world.createObject("Hint");
    level->Swipe_Tutorial_Obj = hint;
    g.frames(1);
    level->Check_Swipe_Tutorial();
    // Ten paused seconds must not count. After that 2.9 s is still short of the limit, and another
    // 0.2 s makes 3.1 s and passes it.
    Time::setTimeScale(0.0f);
    g.seconds(10.0f);
    EXPECT_TRUE(hint.activeSelf());
    Time::setTimeScale(1.0f);
    g.seconds(2.9f);
    EXPECT_TRUE(hint.activeSelf());
    g.seconds(0.2f);
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(LevelStart, QuitButtonEndsTheApp) {
    build();
    level->BT_Quit_YES();
    EXPECT_TRUE(g.app.quitRequested);
}

}  // namespace
}  // namespace bl
