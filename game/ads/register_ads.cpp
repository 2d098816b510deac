/*
 * Registers the controller, both SDK start-ups and the button forwarder under strings spelled
 * exactly like their classes, odd capitals included.
 */
#include "game/ads/register_ads.h"

#include "game/ads/ads_controller.h"
#include "game/ads/call_ads.h"
#include "game/ads/sdk_start.h"
#include "platform/reflection.h"

namespace bl {

void registerAdsTypes() {
    registerType<AdsController>("AdsController");
    registerType<Analytics_Init>("Analytics_Init");
    registerType<Social_init_SDK>("Social_init_SDK");
    registerType<Call_ADS>("Call_ADS");
}

}  // namespace bl
