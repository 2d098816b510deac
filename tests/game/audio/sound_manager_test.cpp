#include "game/audio/sound_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "game/audio/vibration.h"
#include "game/common/keys.h"
#include "platform/core/scene.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

using What = NullAudio::What;

struct Sounds : ::testing::Test {
    test::GameWorld g;
    std::vector<std::unique_ptr<AudioClip>> clips;
    Sound_Manager* sm = nullptr;

    AudioClip* clip(const std::string& name) {
        clips.push_back(std::make_unique<AudioClip>());
        clips.back()->name = name;
        return clips.back().get();
    }
    Ref<AudioSource> source(GameObject& parent, const std::string& name) {
        GameObject& o = g.world.createObject(name, &parent.transform());
        AudioSource& s = o.addComponent<AudioSource>();
        s.setClip(clip(name + "_clip"));
        return s;
    }
    void SetUp() override {
        GameObject& root = g.world.createObject("SoundManager");
        sm = &root.addComponent<Sound_Manager>();
        for (auto [field, name] : std::vector<std::pair<Ref<AudioSource> Sound_Manager::*, const char*>>{
                 {&Sound_Manager::Playarea_BG, "Music"}, {&Sound_Manager::BT_Sound, "Click"},
                 {&Sound_Manager::BT_Buy_Sound, "Buy"}, {&Sound_Manager::Win_Dialog, "Win"},
                 {&Sound_Manager::Fail_dialog, "Fail"}, {&Sound_Manager::Coin_Collect_Button, "Coin"},
                 {&Sound_Manager::Crowd_New_Record, "Crowd"}, {&Sound_Manager::TargetSuccess, "Target"},
                 {&Sound_Manager::GunFire, "Gun"}, {&Sound_Manager::Glass_Break, "Glass"},
                 {&Sound_Manager::Character_Death, "Death"}, {&Sound_Manager::Door_Hit, "Door"},
                 {&Sound_Manager::Swipe, "Swipe"}, {&Sound_Manager::PositiveObject, "Plus"},
                 {&Sound_Manager::NagativeObject, "Minus"}})
            sm->*field = source(root, name);
        for (int i = 1; i <= 10; ++i) sm->GunFire_Clip.push_back(clip("gun" + std::to_string(i)));
        sm->Glass_Break_Clip = {clip("glassA"), clip("glassB")};
        sm->Character_Death_Clip = {clip("deathA")};
        sm->Door_Hit_Clip = {clip("doorA"), clip("doorB"), clip("doorC")};
        g.frames(1);
        g.audio.clear();
    }
    void playEveryEffect() {
        for (auto m : {&Sound_Manager::BT_CLICK_Sound, &Sound_Manager::BT_BUY_CLICK_Sound,
                       &Sound_Manager::ScoreBoard_Sound, &Sound_Manager::Fail_Dialog_Sound,
                       &Sound_Manager::Coin_Collect_Button_Sound, &Sound_Manager::Crowd_New_Record_Sound,
                       &Sound_Manager::TargetSuccess_Sound, &Sound_Manager::GunFire_Sound,
                       &Sound_Manager::Glass_Break_Sound, &Sound_Manager::Character_Death_Sound,
                       &Sound_Manager::Door_Hit_Sound, &Sound_Manager::Swipe_Sound,
                       &Sound_Manager::Positive_Collect_Sound, &Sound_Manager::Nagative_Collect_Sound})
            (sm->*m)();
    }
    int playCount() const {
        int n = 0;
        for (const auto& e : g.audio.events()) n += e.what == What::Play ? 1 : 0;
        return n;
    }
};

TEST_F(Sounds, EffectsFollowTheSoundSwitchAndMusicFollowsOnlyTheMusicSwitch) {
    Settings::SetInt(keys::PLAYER_SELECTED_BALL, 1);
    playEveryEffect();
    EXPECT_EQ(playCount(), 14);
    g.audio.clear();
    Settings::SetInt(keys::SoundOnOff, 1);
    playEveryEffect();
    EXPECT_EQ(playCount(), 0) << "sound off silences every effect";
    sm->Game_PlaySound_Start();
    EXPECT_EQ(g.audio.plays("Music"), 1) << "music is not the sound switch's business";
    EXPECT_TRUE(sm->Playarea_BG->ignoreListenerVolume());
}

TEST_F(Sounds, MusicSwitchOffBlocksStartButStopAlwaysZeroesTheVolume) {
    Settings::SetInt(keys::MusicOnOff, 1);
    sm->Game_PlaySound_Start();
    EXPECT_EQ(g.audio.plays("Music"), 0);
    sm->Game_PlaySound_Stop();
    EXPECT_FLOAT_EQ(sm->Playarea_BG->volume(), 0.0f);
    Settings::SetInt(keys::MusicOnOff, 0);
    sm->Game_PlaySound_Start();
    EXPECT_EQ(g.audio.plays("Music"), 1);
    EXPECT_FLOAT_EQ(sm->Playarea_BG->volume(), 0.0f) << "start does not restore the volume";
    EXPECT_FLOAT_EQ(g.audio.audibleVolume(*sm->Playarea_BG), 0.0f);
}

TEST_F(Sounds, ThrowSoundUsesTheSelectedBallsClipAndNothingOutsideTheList) {
    const std::pair<int, std::string> cases[] = {{3, "gun3"}, {1, "gun1"}, {10, "gun10"}, {0, ""}, {11, ""}, {-4, ""}};
    for (const auto& [ball, expected] : cases) {
        g.audio.clear();
        Settings::SetInt(keys::PLAYER_SELECTED_BALL, ball);
        sm->GunFire_Sound();
        if (expected.empty()) {
            EXPECT_EQ(g.audio.plays("Gun"), 0) << "ball " << ball;
        } else {
            ASSERT_EQ(g.audio.plays("Gun"), 1) << "ball " << ball;
            EXPECT_EQ(g.audio.events().back().clip, expected);
        }
    }
}

TEST_F(Sounds, VariantSoundsDrawFromTheirArrayAndAnEmptyArrayPlaysNothing) {
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        sm->Door_Hit_Sound();
        heard.insert(g.audio.events().back().clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"doorA", "doorB", "doorC"}));
    g.audio.clear();
    for (int i = 0; i < 4; ++i) sm->Glass_Break_Sound();  // four panes in one frame
    EXPECT_EQ(g.audio.plays("Glass"), 4);
    EXPECT_TRUE(sm->Glass_Break->isPlaying()) << "one voice, restarted each time";
    sm->Character_Death_Clip.clear();
    g.audio.clear();
    sm->Character_Death_Sound();
    EXPECT_EQ(playCount(), 0);
}

TEST_F(Sounds, ALaterCopyRemovesItselfAndTheFirstOutlivesSceneLoads) {
    GameObject& copy = g.world.createObject("SoundManager2");
    copy.addComponent<Sound_Manager>();
    EXPECT_EQ(Sound_Manager::instance.get(), sm);
    EXPECT_FALSE(copy.activeSelf()) << "the copy goes at once";
    Ref<GameObject> copyRef(copy);
    g.frames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(Sound_Manager::instance.get(), sm);
}

TEST(Vibration, OnlyTheVibrationSwitchAndTheManagerDecide) {
    test::GameWorld g;
    vibrateIfAllowed(HapticKind::Vibrate);
    EXPECT_TRUE(g.haptics.events.empty()) << "no haptic manager in the scene";
    g.world.createObject("Haptics").addComponent<HapticManager>();
    Settings::SetInt(keys::SoundOnOff, 1);
    vibrateIfAllowed(HapticKind::Vibrate);
    vibrateIfAllowed(HapticKind::Success);
    EXPECT_EQ(g.haptics.events, (std::vector<HapticKind>{HapticKind::Vibrate, HapticKind::Success}));
    Settings::SetInt(keys::VibrateOnOff, 1);
    vibrateIfAllowed(HapticKind::Success);
    EXPECT_EQ(g.haptics.events.size(), 2u);
}

}  // namespace
}  // namespace bl
