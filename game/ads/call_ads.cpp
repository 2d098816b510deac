/*
 * Forwards ad button presses to the shared controller, looked up through its static instance on
 * each press. With no live controller a press does nothing, so the buttons do no harm in a scene
 * without one. The four handlers are exposed by string name.
 */
#include "game/ads/call_ads.h"

#include "game/ads/ads_controller.h"

namespace bl {

void Call_ADS::BT_Show_Banner_ADS() {
    if (AdsController::instance) AdsController::instance->Show_Banner_ADS();
}
void Call_ADS::BT_HideBanner_ADS() {
    if (AdsController::instance) AdsController::instance->HideBanner_ADS();
}
void Call_ADS::BT_Show_Int_ADS() {
    if (AdsController::instance) AdsController::instance->ShowInterstitial();
}
void Call_ADS::BT_Show_Reward_ADS() {
    if (AdsController::instance) AdsController::instance->ShowRewardedVideo();
}

void Call_ADS::describe(Fields<Call_ADS>& f) {
    f.method("BT_Show_Banner_ADS", &Call_ADS::BT_Show_Banner_ADS)
        .method("BT_HideBanner_ADS", &Call_ADS::BT_HideBanner_ADS)
        .method("BT_Show_Int_ADS", &Call_ADS::BT_Show_Int_ADS)
        .method("BT_Show_Reward_ADS", &Call_ADS::BT_Show_Reward_ADS);
}

}  // namespace bl
