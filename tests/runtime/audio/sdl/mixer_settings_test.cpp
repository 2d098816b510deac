// The settings as a player hears them through the window's mixer: the shipped sound files, the
// sound manager's switches, the effects' level from the listener volume and the music's own
// level. The device is SDL's dummy driver, which mixes in real time without a speaker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "game/audio/sound_manager.h"
#include "game/common/keys.h"
#include "platform/scoped_install.h"
#include "platform/settings.h"
#include "runtime/audio/sdl/sdl_mixer_audio.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

std::unique_ptr<SdlMixerAudio> dummyDeviceMixer() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return std::make_unique<SdlMixerAudio>(BRAINLANE_ASSET_DIR);
}

struct MixerRig {
    test::GameWorld g;
    std::unique_ptr<SdlMixerAudio> mixer = dummyDeviceMixer();
    ScopedInstall<Audio> installedMixer{mixer.get()};  // over the world's null audio
    AudioClip click{"BT_Click", 0.2f}, music{"Playarea_BG", 6.4f};
    Sound_Manager* sm = nullptr;

    MixerRig() {
        GameObject& root = g.world.createObject("SoundManager");
        sm = &root.addComponent<Sound_Manager>();
        sm->BT_Sound = speaker(root, "Click", click, false);
        sm->Playarea_BG = speaker(root, "Music", music, true);
        g.frames(1);
    }
    ~MixerRig() {
        g.world.destroy(sm->gameObject());
        g.frames(1);
    }
    Ref<AudioSource> speaker(GameObject& parent, const char* name, AudioClip& clip, bool loop) {
        AudioSource& s =
            g.world.createObject(name, &parent.transform()).addComponent<AudioSource>();
        s.setClip(&clip);
        s.loop = loop;
        return s;
    }
};

TEST(MixerSettings, SwitchesAndVolumesDecideWhatTheDevicePlays) {
    struct Case {
        bool soundOn, musicOn;
        float listener, musicVolume;
        bool clickHeard, musicHeard;
        int clickLevel, musicLevel;
    };
    const Case cases[] = {
        {true, true, 1.0f, 1.0f, true, true, 128, 128},
        {true, true, 0.5f, 0.25f, true, true, 64, 32},   // music ignores the listener volume
        {false, true, 1.0f, 0.5f, false, true, 0, 64},   // sound off: no effects at all
        {true, false, 1.0f, 1.0f, true, false, 128, 0},  // music off: it never starts
        {true, true, 0.0f, 0.0f, true, true, 0, 0},      // both sliders at zero: silent but running
    };
    for (const Case& c : cases) {
        MixerRig rig;
        ASSERT_TRUE(rig.mixer->deviceOpen()) << rig.mixer->deviceError();
        Settings::SetInt(keys::SoundOnOff, c.soundOn ? 0 : 1);
        Settings::SetInt(keys::MusicOnOff, c.musicOn ? 0 : 1);
        AudioListener::setVolume(c.listener);
        rig.sm->Playarea_BG->setVolume(c.musicVolume);
        rig.sm->Game_PlaySound_Start();
        rig.sm->BT_CLICK_Sound();
        const AudioSource& clickSource = *rig.sm->BT_Sound;
        const AudioSource& musicSource = *rig.sm->Playarea_BG;
        EXPECT_EQ(rig.mixer->mixing(clickSource), c.clickHeard)
            << c.soundOn << c.musicOn << c.listener;
        EXPECT_EQ(rig.mixer->mixing(musicSource), c.musicHeard)
            << c.soundOn << c.musicOn << c.listener;
        if (c.clickHeard) {
            EXPECT_EQ(rig.mixer->mixerLevel(clickSource), c.clickLevel);
        }
        if (c.musicHeard) {
            EXPECT_EQ(rig.mixer->mixerLevel(musicSource), c.musicLevel);
        }
        EXPECT_TRUE(rig.mixer->hasSound("BT_Click") || !c.clickHeard)
            << "the shipped click file loads";
    }
}

TEST(MixerSettings, StoppingTheMusicMutesItWhereItPlays) {
    MixerRig rig;
    ASSERT_TRUE(rig.mixer->deviceOpen()) << rig.mixer->deviceError();
    rig.sm->Game_PlaySound_Start();
    const AudioSource& musicSource = *rig.sm->Playarea_BG;
    ASSERT_TRUE(rig.mixer->mixing(musicSource));
    EXPECT_EQ(rig.mixer->mixerLevel(musicSource), 128);
    rig.sm->Game_PlaySound_Stop();
    EXPECT_TRUE(rig.mixer->mixing(musicSource)) << "the music runs on, silently";
    EXPECT_EQ(rig.mixer->mixerLevel(musicSource), 0);
    AudioListener::setVolume(0.3f);
    EXPECT_EQ(rig.mixer->mixerLevel(musicSource), 0) << "a listener change does not bring it back";
}

}  // namespace
}  // namespace bl
