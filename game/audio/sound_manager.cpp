/*
 * Keeps one sound manager alive across scene loads and plays effects and music through its audio
 * sources. Awake decides which copy is published in instance, and OnDestroy withdraws it. Effects
 * pass through the sound switch on every call, while the background music obeys the music switch
 * instead.
 */
#include "game/audio/sound_manager.h"

#include "game/common/keys.h"
#include "game/common/switches.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/settings.h"

namespace bl {

void Sound_Manager::Awake() {
    if (instance && instance.get() != this) {
        // A later scene brought its own copy: the first one keeps playing, this one goes now.
        gameObject().setActive(false);
        // Returning before the lines below keeps this copy from replacing the published one or
        // being marked to outlive the scene.
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void Sound_Manager::OnDestroy() {
    // The test matters for a surplus copy: its destruction must not clear the reference to the
    // manager that stays.
    if (instance.get() == this) instance.reset();
}

bool Sound_Manager::soundOn() {
    // Read from the settings on each call, so a changed switch counts from the next effect on.
    return isSwitchOn(keys::SoundOnOff);
}

void Sound_Manager::effect(const Ref<AudioSource>& source) {
    if (!soundOn() || !source) return;
    source->Play();
}

void Sound_Manager::variantEffect(const Ref<AudioSource>& source,
                                  const std::vector<AudioClip*>& clips) {
    // The empty test must come before the draw: index 0 of an empty list would read past its end.
    if (!soundOn() || !source || clips.empty()) return;
    // The upper bound is left out, so three clips give an index from 0 to 2.
    source->setClip(
        clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))]);
    source->Play();
}

void Sound_Manager::GunFire_Sound() {
    if (!soundOn() || !GunFire) return;
    // Selections count from 1 and the list from 0, so ball 3 plays the clip at index 2, and 0 is
    // refused.
    const int ball = Settings::GetInt(keys::PLAYER_SELECTED_BALL);
    // A selection outside the clip list plays nothing rather than a wrong clip.
    if (ball < 1 || ball > static_cast<int>(GunFire_Clip.size())) return;
    GunFire->setClip(GunFire_Clip[static_cast<std::size_t>(ball - 1)]);
    GunFire->Play();
}

void Sound_Manager::Game_PlaySound_Start() {
    // The sound switch plays no part here, so music can run with effects turned off.
    if (!isSwitchOn(keys::MusicOnOff) || !Playarea_BG) return;
    Playarea_BG->Play();
    // The music keeps its own level; the listener volume is the effects' level.
    Playarea_BG->setIgnoreListenerVolume(true);
}

void Sound_Manager::Game_PlaySound_Stop() {
    if (Playarea_BG) Playarea_BG->setVolume(0.0f);
}

void Sound_Manager::describe(Fields<Sound_Manager>& f) {
    f.field("Playarea_BG", &Sound_Manager::Playarea_BG)
        .field("BT_Sound", &Sound_Manager::BT_Sound)
        .field("BT_Buy_Sound", &Sound_Manager::BT_Buy_Sound)
        .field("Win_Dialog", &Sound_Manager::Win_Dialog)
        .field("Fail_dialog", &Sound_Manager::Fail_dialog)
        .field("Coin_Collect_Button", &Sound_Manager::Coin_Collect_Button)
        .field("Crowd_New_Record", &Sound_Manager::Crowd_New_Record)
        .field("TargetSuccess", &Sound_Manager::TargetSuccess)
        .field("GunFire", &Sound_Manager::GunFire)
        .field("GunFire_Clip", &Sound_Manager::GunFire_Clip)
        .field("Glass_Break", &Sound_Manager::Glass_Break)
        .field("Glass_Break_Clip", &Sound_Manager::Glass_Break_Clip)
        .field("Character_Death", &Sound_Manager::Character_Death)
        .field("Character_Death_Clip", &Sound_Manager::Character_Death_Clip)
        .field("Door_Hit", &Sound_Manager::Door_Hit)
        .field("Door_Hit_Clip", &Sound_Manager::Door_Hit_Clip)
        .field("Swipe", &Sound_Manager::Swipe)
        .field("PositiveObject", &Sound_Manager::PositiveObject)
        .field("NagativeObject", &Sound_Manager::NagativeObject);
    f.method("BT_CLICK_Sound", &Sound_Manager::BT_CLICK_Sound)
        .method("BT_BUY_CLICK_Sound", &Sound_Manager::BT_BUY_CLICK_Sound)
        .method("Game_PlaySound_Start", &Sound_Manager::Game_PlaySound_Start)
        .method("Game_PlaySound_Stop", &Sound_Manager::Game_PlaySound_Stop);
}

}  // namespace bl
