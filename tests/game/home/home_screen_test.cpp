// The settings panel from a small scene: first-run volumes, the three switches with their
// pictures and what they apply, the two sliders as bound in the scene, and a panel without
// the vibration switch.
#include "game/home/home_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/common/keys.h"
#include "platform/audio.h"
#include "platform/core/scene.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/sound_rig.h"

namespace bl {
namespace {

// Not valid JSON as it stands: the bare word VIBRATE marks where the Panel constructor puts the
// vibration switch's reference, or nothing. The sliders call back into the home component through
// the scene's own bindings, so moving one in a test takes the same path as in the game.
const char* kPanel = R"({
  "scene": "PlayArea",
  "objects": [
    { "name": "Haptics", "components": [ { "type": "HapticManager" } ] },
    { "id": "home", "name": "Home", "components": [ { "type": "HomeScreen",
        "Setting_Dialog": { "ref": "dialog" },
        "Music_BT": { "ref": "music", "component": "RawImage" },
        "Sound_BT": { "ref": "sound", "component": "RawImage" },
        VIBRATE
        "Sound_ON_IMG": "Sound_On", "Sound_OFF_IMG": "Sound_Off",
        "Music_ON_IMG": "Music_On", "Music_OFF_IMG": "Music_Off",
        "Vibrate_ON_IMG": "Vibrate_On", "Vibrate_OFF_IMG": "Vibrate_Off",
        "Music_Slider": { "ref": "musicSlider", "component": "Slider" },
        "Sound_Slider": { "ref": "soundSlider", "component": "Slider" } } ] },
    { "id": "dialog", "name": "SettingDialog", "active": false, "children": [
      { "id": "music", "name": "MusicSwitch", "components": [ { "type": "RawImage" } ] },
      { "id": "sound", "name": "SoundSwitch", "components": [ { "type": "RawImage" } ] },
      { "id": "vibrate", "name": "VibrateSwitch", "components": [ { "type": "RawImage" } ] },
      { "id": "musicSlider", "name": "MusicSlider", "components": [ { "type": "Slider",
          "onValueChanged": [ { "target": "home", "component": "HomeScreen",
                                "method": "BT_Music_Slider_Value_Set" } ] } ] },
      { "id": "soundSlider", "name": "SoundSlider", "components": [ { "type": "Slider",
          "onValueChanged": [ { "target": "home", "component": "HomeScreen",
                                "method": "BT_Sound_Slider_Value_Set" } ] } ] } ] }
  ] })";

// Loads the panel in its constructor but runs no frame. That gap is where a test can store
// settings, as the screen reads them only once start() runs the first frame. sounds is built from
// g and therefore has to be declared after it.
struct Panel {
    test::GameWorld g;
    test::SoundRig sounds{g};
    std::unique_ptr<JsonSceneSource> source;

    explicit Panel(bool withVibrateSwitch = true) {
        std::string scene = kPanel;
        // The search is case-sensitive, so names such as Vibrate_ON_IMG do not match; 7 is the
        // length of the marker.
        scene.replace(scene.find("VIBRATE"), 7,
                      withVibrateSwitch
                          ? R"("Vibrate_BT": { "ref": "vibrate", "component": "RawImage" },)"
                          : "");
        std::string textures;
        // Builds the entries of the texture catalogue, with a comma before each one but the first.
        // The pictures need only a name and a size, as the tests compare names.
        for (const char* t :
             {"Sound_On", "Sound_Off", "Music_On", "Music_Off", "Vibrate_On", "Vibrate_Off"})
            textures += std::string(textures.empty() ? "" : ",") + "\"" + t +
                        R"(": { "width": 8, "height": 8 })";
        SceneSourceOpenResult opened = JsonSceneSource::fromFiles({
            {"catalogue.json", R"({ "textures": { )" + textures + " } }"},
            {"scenes/build.json", R"({"scenes": ["PlayArea"]})"},
            {"scenes/PlayArea.json", scene},
        });
        // An EXPECT and not an ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(test::loadJsonScene(g.world, std::move(opened), "PlayArea", source));
    }
    // The first frame applies the stored settings and may start the music. The logs are emptied
    // after it, so a test counts only what its own presses cause.
    void start() {
        g.frames(1);
        g.audio.clear();
        g.haptics.events.clear();
    }
    HomeScreen& home() const { return *FindObjectOfType<HomeScreen>(); }
    // Tells two failures apart: "none" is an object whose image has no texture, "missing" is an
    // object that is not in the world. The named object must carry a RawImage.
    std::string picture(const char* object) const {
        for (const auto& o : g.world.objects())
            if (o->name == object) {
                const Texture* t = o->getComponent<RawImage>()->texture;
                return t ? t->name : "none";
            }
        return "missing";
    }
    std::string pictures() const {
        return picture("MusicSwitch") + " " + picture("SoundSwitch") + " " +
               picture("VibrateSwitch");
    }
    float musicVolume() const { return sounds.sm->Playarea_BG->volume(); }
    Slider& slider(const char* which) const {
        // The comparison goes through std::string so that the text is compared and not the
        // pointers. Any name other than "music" gives the sound slider.
        return which == std::string("music") ? *home().Music_Slider : *home().Sound_Slider;
    }
};

TEST(HomeScreen, TheFirstRunStoresHalfVolumesAndShowsEverythingOn) {
    Panel p;
    p.start();
    EXPECT_FLOAT_EQ(Settings::GetFloat(keys::MUSIC_VOLUME), 0.5f);
    EXPECT_FLOAT_EQ(Settings::GetFloat(keys::SOUND_VOLUME), 0.5f);
    // This marker records that the defaults have been written, so that later runs do not write
    // them again.
    EXPECT_EQ(Settings::GetInt(keys::NEW_UPDATE_OneTIME_Value_SET), keys::kOneTimeDone);
    EXPECT_FLOAT_EQ(p.slider("music").value(), 0.5f);
    EXPECT_FLOAT_EQ(p.slider("sound").value(), 0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    // The music source plays at a tenth of the stored volume: 0.5 * 0.1 = 0.05. The listener takes
    // the sound volume unscaled.
    EXPECT_FLOAT_EQ(p.musicVolume(), 0.05f);
    EXPECT_TRUE(p.sounds.sm->Playarea_BG->isPlaying());
    EXPECT_EQ(p.pictures(), "Music_On Sound_On Vibrate_On");
}

TEST(HomeScreen, ALaterRunKeepsTheStoredSettings) {
    Panel p;
    // Set before the first frame, or the screen would take this for a first run and put 0.5 over
    // the volumes stored below.
    Settings::SetInt(keys::NEW_UPDATE_OneTIME_Value_SET, keys::kOneTimeDone);
    Settings::SetFloat(keys::MUSIC_VOLUME, 0.8f);
    Settings::SetFloat(keys::SOUND_VOLUME, 0.3f);
    Settings::SetInt(keys::SoundOnOff, 1);
    Settings::SetInt(keys::VibrateOnOff, 1);
    p.start();
    EXPECT_FLOAT_EQ(p.slider("music").value(), 0.8f);
    EXPECT_FLOAT_EQ(p.slider("sound").value(), 0.3f);
    EXPECT_FLOAT_EQ(Settings::GetFloat(keys::SOUND_VOLUME), 0.3f)
        << "the slider refresh writes nothing";
    // With the sound switch off the listener is at 0, although the slider and the stored value
    // keep 0.3 for when it is switched on again.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(p.musicVolume(), 0.08f);
    EXPECT_EQ(p.pictures(), "Music_On Sound_Off Vibrate_Off");
}

TEST(HomeScreen, EachSwitchFlipsItsKeyAndPictureAndTwoFlipsRestoreThem) {
    struct Case {
        void (HomeScreen::*button)();
        std::string_view key;
        const char* afterOne;
    };
    const Case cases[] = {
        {&HomeScreen::BT_Music_ON_OFF, keys::MusicOnOff, "Music_Off Sound_On Vibrate_On"},
        {&HomeScreen::BT_Sound_ON_OFF, keys::SoundOnOff, "Music_On Sound_Off Vibrate_On"},
        {&HomeScreen::BT_Vibrate_ON_OFF, keys::VibrateOnOff, "Music_On Sound_On Vibrate_Off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new panel for each switch, so that every case starts with everything on and the
        // picture of one press does not carry over.
        Panel p;
        p.start();
        (p.home().*c.button)();
        EXPECT_EQ(Settings::GetInt(c.key), 1);
        EXPECT_EQ(p.pictures(), c.afterOne);
        (p.home().*c.button)();
        EXPECT_EQ(Settings::GetInt(c.key), 0);
        EXPECT_EQ(p.pictures(), "Music_On Sound_On Vibrate_On");
        // Each press clicks; the click itself is silent while the sound switch is off.
        EXPECT_EQ(p.g.audio.plays("Click"), c.key == keys::SoundOnOff ? 1 : 2);
    }
}

TEST(HomeScreen, TheMusicSwitchSilencesAtOnceAndRestartsTheMusicAtTheStoredVolume) {
    Panel p;
    p.start();
    p.home().BT_Music_ON_OFF();
    EXPECT_FLOAT_EQ(p.musicVolume(), 0.0f);
    // The audible volume is checked next to the source's own, to show that the music cannot be
    // heard and not only that a number changed.
    EXPECT_FLOAT_EQ(p.g.audio.audibleVolume(*p.sounds.sm->Playarea_BG), 0.0f);
    p.slider("music").setValue(1.0f);  // moved while off: stored, still silent
    EXPECT_FLOAT_EQ(Settings::GetFloat(keys::MUSIC_VOLUME), 1.0f);
    EXPECT_FLOAT_EQ(p.musicVolume(), 0.0f);
    // Emptied again so that the single play counted below is the restart caused by switching the
    // music back on.
    p.g.audio.clear();
    p.home().BT_Music_ON_OFF();
    EXPECT_EQ(p.g.audio.plays("Music"), 1) << "from the beginning";
    // The value stored while the music was off is applied now: 1.0 * 0.1 = 0.1.
    EXPECT_FLOAT_EQ(p.musicVolume(), 0.1f);
}

TEST(HomeScreen, TheSoundSliderSetsTheListenerOnlyWhileSoundIsOn) {
    Panel p;
    p.start();
    p.slider("sound").setValue(0.9f);
    EXPECT_FLOAT_EQ(Settings::GetFloat(keys::SOUND_VOLUME), 0.9f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.9f);
    p.home().BT_Sound_ON_OFF();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    // Moved while the sound is off, so the value is stored but not applied. Switching back on then
    // brings the listener to 0.2 and not to the earlier 0.9.
    p.slider("sound").setValue(0.2f);
    EXPECT_FLOAT_EQ(Settings::GetFloat(keys::SOUND_VOLUME), 0.2f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    p.home().BT_Sound_ON_OFF();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.2f);
    p.slider("music").setValue(0.4f);
    // 0.4 * 0.1 = 0.04, whatever the listener's 0.2; the two sliders do not multiply into each
    // other here.
    EXPECT_FLOAT_EQ(p.musicVolume(), 0.04f) << "the music keeps its own level";
}

TEST(HomeScreen, OnlySwitchingVibrationOnVibrates) {
    Panel p;
    p.start();
    // The first press switches vibration off and must stay still. The second switches it on and
    // answers with a single vibration, so the player feels what was chosen.
    p.home().BT_Vibrate_ON_OFF();
    EXPECT_TRUE(p.g.haptics.events.empty());
    p.home().BT_Vibrate_ON_OFF();
    EXPECT_EQ(p.g.haptics.events, std::vector<HapticKind>{HapticKind::Vibrate});
}

TEST(HomeScreen, TheSettingsButtonOpensAndClosesTheDialog) {
    Panel p;
    p.start();
    // The reference stays good through every press, because the button only hides the dialog and
    // does not destroy it.
    GameObject& dialog = *p.home().Setting_Dialog;
    for (bool expected : {true, false, true}) {
        p.home().BT_Setting();
        EXPECT_EQ(dialog.activeSelf(), expected);
    }
    EXPECT_EQ(p.g.audio.plays("Click"), 3);
}

TEST(HomeScreen, APanelWithoutAVibrationSwitchStillRefreshesTheOthers) {
    Panel p(false);
    p.start();
    // The key is flipped even though there is no picture to update, and the music press after it
    // shows that the refresh gets past the absent reference.
    p.home().BT_Vibrate_ON_OFF();
    p.home().BT_Music_ON_OFF();
    EXPECT_EQ(Settings::GetInt(keys::VibrateOnOff), 1);
    // The VibrateSwitch object is still in the scene but not bound to the panel, so nobody gives
    // it a texture: "none" and not "missing".
    EXPECT_EQ(p.pictures(), "Music_Off Sound_On none");
}

TEST(HomeScreen, APanelMissingARequiredReferenceIsRefusedAtLoad) {
    test::GameWorld g;
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles({
        {"catalogue.json", "{}"},
        {"scenes/build.json", R"({"scenes": ["PlayArea"]})"},
        {"scenes/PlayArea.json", R"({ "scene": "PlayArea", "objects": [
            { "name": "Home", "components": [ { "type": "HomeScreen" } ] } ] })"},
    });
    std::string error;
    // The source is empty when opening has already failed, and then its error is used. Otherwise
    // the load itself has to refuse the scene. Either way the text must name the reference that is
    // absent.
    if (opened.source) {
        opened.source->install(g.world);
        EXPECT_FALSE(g.world.loadSceneNow("PlayArea", error));
    } else {
        error = opened.error;
    }
    EXPECT_NE(error.find("Setting_Dialog"), std::string::npos) << error;
}

}  // namespace
}  // namespace bl
