// The one place that plays the game's sound effects and music. It lives for the whole run of
// the app; every effect checks the sound switch itself, so callers never read audio settings.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

// Callers reach the manager through instance, which is empty before the first Awake and after the
// published copy is destroyed, so it must be tested before use. An effect goes either through
// effect, which plays the source with the clip it already has, or through variantEffect, which
// draws a clip first; GunFire_Sound chooses by the selected ball.
class Sound_Manager final : public Behaviour {
  public:
    BL_TYPE(Sound_Manager)
    static inline Ref<Sound_Manager> instance;

    Ref<AudioSource> Playarea_BG;
    Ref<AudioSource> BT_Sound;
    Ref<AudioSource> BT_Buy_Sound;
    Ref<AudioSource> Win_Dialog;
    Ref<AudioSource> Fail_dialog;
    Ref<AudioSource> Coin_Collect_Button;
    Ref<AudioSource> Crowd_New_Record;
    Ref<AudioSource> TargetSuccess;
    Ref<AudioSource> GunFire;
    // Order matters here: the clip for ball 1 comes first. The other clip lists are drawn from at
    // random, so their order is free.
    std::vector<AudioClip*> GunFire_Clip;
    Ref<AudioSource> Glass_Break;
    // An empty list keeps the effect silent even when its source is set.
    std::vector<AudioClip*> Glass_Break_Clip;
    Ref<AudioSource> Character_Death;
    std::vector<AudioClip*> Character_Death_Clip;
    Ref<AudioSource> Door_Hit;
    std::vector<AudioClip*> Door_Hit_Clip;
    Ref<AudioSource> Swipe;
    Ref<AudioSource> PositiveObject;
    Ref<AudioSource> NagativeObject;

    void Awake() override;
    void OnDestroy() override;

    void BT_CLICK_Sound() { effect(BT_Sound); }
    void BT_BUY_CLICK_Sound() { effect(BT_Buy_Sound); }
    void ScoreBoard_Sound() { effect(Win_Dialog); }
    void Fail_Dialog_Sound() { effect(Fail_dialog); }
    void Coin_Collect_Button_Sound() { effect(Coin_Collect_Button); }
    void Crowd_New_Record_Sound() { effect(Crowd_New_Record); }
    void TargetSuccess_Sound() { effect(TargetSuccess); }
    void GunFire_Sound();
    void Glass_Break_Sound() { variantEffect(Glass_Break, Glass_Break_Clip); }
    void Character_Death_Sound() { variantEffect(Character_Death, Character_Death_Clip); }
    void Door_Hit_Sound() { variantEffect(Door_Hit, Door_Hit_Clip); }
    void Swipe_Sound() { effect(Swipe); }
    void Positive_Collect_Sound() { effect(PositiveObject); }
    void Nagative_Collect_Sound() { effect(NagativeObject); }
    void Game_PlaySound_Start();
    void Game_PlaySound_Stop();

    static void describe(Fields<Sound_Manager>& f);

  private:
    static bool soundOn();
    void effect(const Ref<AudioSource>& source);
    // The drawn clip replaces the one set on the source and stays there until the next call.
    void variantEffect(const Ref<AudioSource>& source, const std::vector<AudioClip*>& clips);
};

}  // namespace bl
