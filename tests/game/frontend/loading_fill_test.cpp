/*
 * Runs the loading screen against scenes built in code and watches what it does to the bar, the
 * sound and the scene list. The fixture first puts a sound manager into the world, as if left by
 * an earlier level, and then installs the scenes; load() brings in the screen, and frames drive it
 * until it requests the level. Saved switches must be written before load(), because the screen
 * reads them shortly after it starts.
 */
#include "game/frontend/loading_fill.h"

#include <gtest/gtest.h>

#include "game/audio/sound_manager.h"
#include "game/common/keys.h"
#include "platform/core/scene.h"
#include "tests/support/code_scenes.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

struct Loading : ::testing::Test {
    test::GameWorld g;
    test::CodeScenes scenes;
    Image* bar = nullptr;
    Sound_Manager* sm = nullptr;
    // Clips of 100 s cannot run out within a test, so a source that has stopped was stopped by the
    // code.
    AudioClip music{"music", 100.0f}, cheer{"cheer", 100.0f};

    void SetUp() override {
        // The sound manager comes from an earlier level scene and outlives the load.
        GameObject& smo = g.world.createObject("SoundManager");
        sm = &smo.addComponent<Sound_Manager>();
        GameObject& m = g.world.createObject("Music", &smo.transform());
        sm->Playarea_BG = m.addComponent<AudioSource>();
        sm->Playarea_BG->setClip(&music);
        sm->Playarea_BG->setVolume(0.5f);
        GameObject& c = g.world.createObject("Crowd", &smo.transform());
        sm->Crowd_New_Record = c.addComponent<AudioSource>();
        sm->Crowd_New_Record->setClip(&cheer);

        // The pointer is filled in while the scene is being built, so bar is null until load() has
        // run.
        scenes.add("Loading", [this](World& w) {
            GameObject& o = w.createObject("Loader");
            bar = &o.addComponent<Image>();
            o.addComponent<Loading_Fill>().Loading_FillBar = *bar;
        });
        scenes.add("PlayArea", [](World& w) { w.createObject("Level"); });
        g.world.setSceneSource(&scenes);
    }
    void load() {
        std::string error;
        ASSERT_TRUE(g.world.loadSceneNow("Loading", error)) << error;
    }
};

TEST_F(Loading, BarFillsInElevenStepsAndRequestsTheLevelAfterAboutOnePointOneSeconds) {
    load();
    g.frames(1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    int frame = 1;
    // The limit of 600 frames ends the test with a failure if the level is never requested.
    while (scenes.loads.size() < 2 && frame < 600) {
        g.frames(1);
        ++frame;
        // About 1.03 s in, between the tenth step at 1.0 s and the eleventh at 1.1 s: 10 *
        // 9.090909 / 100 is about 0.909. The eleventh step fills the bar and requests the level.
        if (frame == 62) {
            EXPECT_NEAR(bar->fillAmount(), 10 * 9.090909f / 100.0f, 1e-4f);
        }
    }
    ASSERT_EQ(scenes.loads, (std::vector<std::string>{"Loading", "PlayArea"}));
    EXPECT_NEAR(frame / 60.0, 1.1, 0.05) << "level requested at frame " << frame;
    EXPECT_EQ(SceneManager::activeSceneName(), "PlayArea");
}

TEST_F(Loading, AppliesTheSavedSwitchesAndSilencesTheCrowd) {
    struct Case {
        int music, sound;
        bool musicRestarted;
        float musicVolume, listener;
    };
    // A stored 0 means on. Music off sets the music's own volume to 0 without a restart; sound off
    // silences the listener and leaves the music at 0.5.
    const Case cases[] = {
        {0, 0, true, 0.5f, 1.0f}, {1, 0, false, 0.0f, 1.0f}, {0, 1, true, 0.5f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << " sound " << c.sound);
        Settings::SetInt(keys::MusicOnOff, c.music);
        Settings::SetInt(keys::SoundOnOff, c.sound);
        // The sound manager outlives each load, so the volume of 0 left by the music-off case has
        // to be undone.
        sm->Playarea_BG->setVolume(0.5f);
        sm->Crowd_New_Record->Play();
        // Cleared after the crowd is started, so that only plays caused by the loading screen are
        // counted.
        g.audio.clear();
        load();
        g.frames(4);  // the check runs 0.05 s in
        EXPECT_EQ(g.audio.plays("Music"), c.musicRestarted ? 1 : 0);
        EXPECT_FLOAT_EQ(sm->Playarea_BG->volume(), c.musicVolume);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.listener);
        EXPECT_FALSE(sm->Crowd_New_Record->isPlaying());
    }
}

}  // namespace
}  // namespace bl
