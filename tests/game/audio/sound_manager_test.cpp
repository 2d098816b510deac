#include "game/audio/sound_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "game/audio/vibration.h"
#include "game/common/keys.h"
#include "platform/core/scene.h"
#include "tests/support/game_world.h"
#include "tests/support/sound_rig.h"

namespace bl {
namespace {

using What = NullAudio::What;

// Member order matters: the rig is built from the world, and the manager pointer is then read from
// the rig.
struct Sounds : ::testing::Test {
    test::GameWorld g;
    test::SoundRig rig{g};
    Sound_Manager* sm = rig.sm;

    AudioClip* clip(const std::string& name) { return rig.clip(name); }
    Ref<AudioSource> source(GameObject& parent, const std::string& name) {
        return rig.source(g, parent, name);
    }
    // Calls each effect through a member pointer, fourteen in all. The switch test expects that
    // same number, so adding an effect here means raising it there.
    void playEveryEffect() {
        for (auto m :
             {&Sound_Manager::BT_CLICK_Sound, &Sound_Manager::BT_BUY_CLICK_Sound,
              &Sound_Manager::ScoreBoard_Sound, &Sound_Manager::Fail_Dialog_Sound,
              &Sound_Manager::Coin_Collect_Button_Sound, &Sound_Manager::Crowd_New_Record_Sound,
              &Sound_Manager::TargetSuccess_Sound, &Sound_Manager::GunFire_Sound,
              &Sound_Manager::Glass_Break_Sound, &Sound_Manager::Character_Death_Sound,
              &Sound_Manager::Door_Hit_Sound, &Sound_Manager::Swipe_Sound,
              &Sound_Manager::Positive_Collect_Sound, &Sound_Manager::Nagative_Collect_Sound})
            (sm->*m)();
    }
    // Counts only Play events, whichever source made them, so other kinds of logged event do not
    // disturb the total.
    int playCount() const {
        int n = 0;
        for (const auto& e : g.audio.events()) n += e.what == What::Play ? 1 : 0;
        return n;
    }
};

TEST_F(Sounds, EffectsFollowTheSoundSwitchAndMusicFollowsOnlyTheMusicSwitch) {
    // The throw sound needs a ball from 1 to 10; with 0 it would stay silent and the count would
    // be 13.
    Settings::SetInt(keys::PLAYER_SELECTED_BALL, 1);
    playEveryEffect();
    EXPECT_EQ(playCount(), 14);
    g.audio.clear();
    // The switches store 0 for on and 1 for off.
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
    // Nothing has played yet and the music switch is off, but stopping still sets the volume to
    // zero.
    sm->Game_PlaySound_Stop();
    EXPECT_FLOAT_EQ(sm->Playarea_BG->volume(), 0.0f);
    Settings::SetInt(keys::MusicOnOff, 0);
    sm->Game_PlaySound_Start();
    EXPECT_EQ(g.audio.plays("Music"), 1);
    EXPECT_FLOAT_EQ(sm->Playarea_BG->volume(), 0.0f) << "start does not restore the volume";
    EXPECT_FLOAT_EQ(g.audio.audibleVolume(*sm->Playarea_BG), 0.0f);
}

TEST_F(Sounds, ThrowSoundUsesTheSelectedBallsClipAndNothingOutsideTheList) {
    // Ball numbers start at 1, so 3 plays gun3 and 10 plays gun10, while 0, 11 and -4 fall outside
    // the list.
    const std::pair<int, std::string> cases[] = {{3, "gun3"}, {1, "gun1"}, {10, "gun10"},
                                                 {0, ""},     {11, ""},    {-4, ""}};
    for (const auto& [ball, expected] : cases) {
        g.audio.clear();
        Settings::SetInt(keys::PLAYER_SELECTED_BALL, ball);
        sm->GunFire_Sound();
        if (expected.empty()) {
            EXPECT_EQ(g.audio.plays("Gun"), 0) << "ball " << ball;
        } else {
            // Has to be an ASSERT: reading the last event of an empty log would be undefined.
            ASSERT_EQ(g.audio.plays("Gun"), 1) << "ball " << ball;
            EXPECT_EQ(g.audio.events().back().clip, expected);
        }
    }
}

TEST_F(Sounds, VariantSoundsDrawFromTheirArrayAndAnEmptyArrayPlaysNothing) {
    std::set<std::string> heard;
    // Sixty draws make missing one of three clips very unlikely: about 8 in 100 billion if the
    // draw is even.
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

TEST_F(Sounds, AStandInThatKeepsNoLogStillKnowsWhatIsPlaying) {
    g.audio.keepEvents(false);
    sm->Glass_Break_Sound();
    g.audio.listenerVolumeChanged(0.5f);
    EXPECT_TRUE(g.audio.events().empty());
    EXPECT_TRUE(sm->Glass_Break->isPlaying());
    g.audio.keepEvents(true);
    sm->Glass_Break_Sound();
    // One play, not two: the one made while logging was off is not added later.
    EXPECT_EQ(g.audio.plays("Glass"), 1);
}

TEST_F(Sounds, ALaterCopyRemovesItselfAndTheFirstOutlivesSceneLoads) {
    GameObject& copy = g.world.createObject("SoundManager2");
    copy.addComponent<Sound_Manager>();
    EXPECT_EQ(Sound_Manager::instance.get(), sm);
    EXPECT_FALSE(copy.activeSelf()) << "the copy goes at once";
    // Taken while the copy still exists, so that after the next frame the reference can show it
    // was destroyed, not just deactivated.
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
    EXPECT_EQ(g.haptics.events,
              (std::vector<HapticKind>{HapticKind::Vibrate, HapticKind::Success}));
    Settings::SetInt(keys::VibrateOnOff, 1);
    // The count stays at the two events already recorded, so this call added none.
    vibrateIfAllowed(HapticKind::Success);
    EXPECT_EQ(g.haptics.events.size(), 2u);
}

}  // namespace
}  // namespace bl
