// The settings panel of the home screen: music, sound and vibration switches and the two
// volume sliders. Every change is stored at once and applied at once; the panel is redrawn
// as a whole from the store after each switch.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/reflection.h"
#include "platform/ui.h"

namespace bl {

class HomeScreen final : public Behaviour {
  public:
    BL_TYPE(HomeScreen)

    Ref<GameObject> Setting_Dialog;
    Ref<RawImage> Music_BT;
    Ref<RawImage> Sound_BT;
    Ref<RawImage> Vibrate_BT;  // optional
    Texture* Sound_ON_IMG = nullptr;
    Texture* Sound_OFF_IMG = nullptr;
    Texture* Music_ON_IMG = nullptr;
    Texture* Music_OFF_IMG = nullptr;
    Texture* Vibrate_ON_IMG = nullptr;
    Texture* Vibrate_OFF_IMG = nullptr;
    Ref<Slider> Music_Slider;
    Ref<Slider> Sound_Slider;

    void Start() override;

    void BT_Setting();
    void BT_Music_ON_OFF();
    void BT_Sound_ON_OFF();
    void BT_Vibrate_ON_OFF();
    void BT_Music_Slider_Value_Set();
    void BT_Sound_Slider_Value_Set();
    void BT_Button_Click_Sound();
    void Check_Sound_Music();

    static void describe(Fields<HomeScreen>& f);
    // Required references missing from the scene, in a few words; empty when sound.
    static std::string validate(const HomeScreen& h);
};

}  // namespace bl
