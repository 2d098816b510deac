/*
 * Runs a settings panel whose state lives in the settings store, not in the object. A switch
 * handler plays the click, writes the new value and then calls Check_Sound_Music, which reads the
 * store back and sets the button pictures, music playback, listener volume and slider positions.
 * The slider handlers store their value and apply just that one volume. Start seeds the default
 * volumes before its first refresh, because the refresh reads them.
 */
#include "game/home/home_screen.h"

#include "game/audio/sound_manager.h"
#include "game/audio/vibration.h"
#include "game/common/keys.h"
#include "game/common/switches.h"
#include "platform/audio.h"
#include "platform/settings.h"

namespace bl {

namespace {
constexpr float kDefaultVolume = 0.5f;
// The music source plays at a tenth of the slider: the track is mastered loud.
constexpr float kMusicSourceScale = 0.1f;

// The store holds 0 for on and 1 for off, the same convention BT_Vibrate_ON_OFF writes out by
// hand. A switch that reads as on is therefore stored as 1, which turns it off.
void flip(std::string_view key) {
    Settings::SetInt(key, isSwitchOn(key) ? 1 : 0);
}

// Does nothing while music is off or no sound manager exists; the stored volume then waits for the
// next refresh with music on. A slider at 0.5 gives a source volume of 0.05.
void applyMusicVolume() {
    if (!Sound_Manager::instance || !isSwitchOn(keys::MusicOnOff)) return;
    if (AudioSource* music = Sound_Manager::instance->Playarea_BG.get())
        music->setVolume(Settings::GetFloat(keys::MUSIC_VOLUME) * kMusicSourceScale);
}
}  // namespace

void HomeScreen::Start() {
    // The marker makes this a one-time step: without it each start would overwrite the volumes the
    // player chose.
    if (Settings::GetInt(keys::NEW_UPDATE_OneTIME_Value_SET) == 0) {
        Settings::SetFloat(keys::MUSIC_VOLUME, kDefaultVolume);
        Settings::SetFloat(keys::SOUND_VOLUME, kDefaultVolume);
        Settings::SetInt(keys::NEW_UPDATE_OneTIME_Value_SET, keys::kOneTimeDone);
    }
    Check_Sound_Music();
}

void HomeScreen::BT_Setting() {
    BT_Button_Click_Sound();
    Setting_Dialog->setActive(!Setting_Dialog->activeSelf());
}

void HomeScreen::BT_Music_ON_OFF() {
    BT_Button_Click_Sound();
    flip(keys::MusicOnOff);
    Check_Sound_Music();
}

void HomeScreen::BT_Sound_ON_OFF() {
    BT_Button_Click_Sound();
    flip(keys::SoundOnOff);
    Check_Sound_Music();
}

void HomeScreen::BT_Vibrate_ON_OFF() {
    BT_Button_Click_Sound();
    if (!isSwitchOn(keys::VibrateOnOff)) {
        // Stored before the buzz is requested, so the request already finds the switch on.
        Settings::SetInt(keys::VibrateOnOff, 0);
        vibrateIfAllowed(HapticKind::Vibrate);  // the buzz confirms vibration is back on
    } else {
        Settings::SetInt(keys::VibrateOnOff, 1);
    }
    Check_Sound_Music();
}

void HomeScreen::BT_Music_Slider_Value_Set() {
    Settings::SetFloat(keys::MUSIC_VOLUME, Music_Slider->value());
    applyMusicVolume();
}

void HomeScreen::BT_Sound_Slider_Value_Set() {
    Settings::SetFloat(keys::SOUND_VOLUME, Sound_Slider->value());
    // With sound off the new value is only stored. Applying it here would make the game audible
    // again behind a switch that shows off.
    if (isSwitchOn(keys::SoundOnOff))
        AudioListener::setVolume(Settings::GetFloat(keys::SOUND_VOLUME));
}

void HomeScreen::BT_Button_Click_Sound() {
    if (Sound_Manager::instance) Sound_Manager::instance->BT_CLICK_Sound();
}

void HomeScreen::Check_Sound_Music() {
    const bool musicOn = isSwitchOn(keys::MusicOnOff);
    const bool soundOn = isSwitchOn(keys::SoundOnOff);
    Music_BT->texture = musicOn ? Music_ON_IMG : Music_OFF_IMG;
    if (Sound_Manager::instance) {
        if (musicOn)
            Sound_Manager::instance->Game_PlaySound_Start();
        else
            Sound_Manager::instance->Game_PlaySound_Stop();
    }
    Sound_BT->texture = soundOn ? Sound_ON_IMG : Sound_OFF_IMG;
    // The one picture reference that validate lets a scene leave out, hence the check that the
    // other two buttons go without.
    if (Vibrate_BT)
        Vibrate_BT->texture = isSwitchOn(keys::VibrateOnOff) ? Vibrate_ON_IMG : Vibrate_OFF_IMG;
    // Switching sound off silences the listener but leaves the stored volume alone, so switching
    // it on again brings back the old level.
    AudioListener::setVolume(soundOn ? Settings::GetFloat(keys::SOUND_VOLUME) : 0.0f);
    // Without notifying: the sliders' handlers would write back what was just read.
    Music_Slider->setValueWithoutNotify(Settings::GetFloat(keys::MUSIC_VOLUME));
    Sound_Slider->setValueWithoutNotify(Settings::GetFloat(keys::SOUND_VOLUME));
    applyMusicVolume();
}

// Reports the first missing reference only. The handlers dereference these five without a check,
// so a new unchecked reference belongs in this list too.
std::string HomeScreen::validate(const HomeScreen& h) {
    if (!h.Setting_Dialog) return "Setting_Dialog must be set";
    if (!h.Music_BT || !h.Sound_BT) return "Music_BT and Sound_BT must be set";
    if (!h.Music_Slider || !h.Sound_Slider) return "Music_Slider and Sound_Slider must be set";
    return {};
}

void HomeScreen::describe(Fields<HomeScreen>& f) {
    f.field("Setting_Dialog", &HomeScreen::Setting_Dialog)
        .field("Music_BT", &HomeScreen::Music_BT)
        .field("Sound_BT", &HomeScreen::Sound_BT)
        .field("Vibrate_BT", &HomeScreen::Vibrate_BT)
        .field("Sound_ON_IMG", &HomeScreen::Sound_ON_IMG)
        .field("Sound_OFF_IMG", &HomeScreen::Sound_OFF_IMG)
        .field("Music_ON_IMG", &HomeScreen::Music_ON_IMG)
        .field("Music_OFF_IMG", &HomeScreen::Music_OFF_IMG)
        .field("Vibrate_ON_IMG", &HomeScreen::Vibrate_ON_IMG)
        .field("Vibrate_OFF_IMG", &HomeScreen::Vibrate_OFF_IMG)
        .field("Music_Slider", &HomeScreen::Music_Slider)
        .field("Sound_Slider", &HomeScreen::Sound_Slider)
        .method("BT_Setting", &HomeScreen::BT_Setting)
        .method("BT_Music_ON_OFF", &HomeScreen::BT_Music_ON_OFF)
        .method("BT_Sound_ON_OFF", &HomeScreen::BT_Sound_ON_OFF)
        .method("BT_Vibrate_ON_OFF", &HomeScreen::BT_Vibrate_ON_OFF)
        .method("BT_Music_Slider_Value_Set", &HomeScreen::BT_Music_Slider_Value_Set)
        .method("BT_Sound_Slider_Value_Set", &HomeScreen::BT_Sound_Slider_Value_Set)
        .method("BT_Button_Click_Sound", &HomeScreen::BT_Button_Click_Sound)
        .method("Check_Sound_Music", &HomeScreen::Check_Sound_Music);
}

}  // namespace bl
