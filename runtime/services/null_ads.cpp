#include "runtime/services/null_ads.h"

namespace bl {

std::string NullAds::advertiserId() {
    record(AdCall::AdvertiserId);
    return "00000000-0000-0000-0000-000000000000";  // what a device with ad tracking off reports
}

void NullAds::init(std::string_view appKey) {
    record(AdCall::Init);
    initKey = std::string(appKey);
    ++initCount;
}

void NullAds::loadBanner(BannerPosition position) {
    record(AdCall::LoadBanner);
    bannerPosition = position;
}

void NullAds::loadInterstitial() {
    record(AdCall::LoadInterstitial);
    if (fillsInterstitials) interstitialReady = true;
}

void NullAds::showInterstitial() {
    record(AdCall::ShowInterstitial);
    if (!interstitialReady) return;
    interstitialReady = false;  // an interstitial is shown once
    ++interstitialsShown;
}

void NullAds::showRewardedVideo() {
    record(AdCall::ShowRewardedVideo);
    if (!videoAvailable) {
        Ads::PostShowFailed(failure);
        return;
    }
    ++videosShown;
    // Like the real network, the outcome comes back as an event, not as a return value.
    switch (videoEnding) {
        case VideoEnding::Rewarded:
            Ads::PostRewarded(placement);
            break;
        case VideoEnding::ShowFailed:
            Ads::PostShowFailed(failure);
            break;
        case VideoEnding::ClosedEarly:
            break;
    }
}

}  // namespace bl
