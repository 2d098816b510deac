// The desktop stand-in for the ad network. Tests and the simulator script what the network
// does (whether an interstitial fills, whether a video is on offer and how it ends); every
// request is recorded in order.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace bl {

enum class AdCall {
    AdvertiserId, ValidateIntegration, Init, LoadBanner, DisplayBanner, HideBanner,
    LoadInterstitial, ShowInterstitial, ShowRewardedVideo, Pause, Resume
};

// How a rewarded video that is shown ends.
enum class VideoEnding { Rewarded, ShowFailed, ClosedEarly };

class NullAds final : public AdsBackend {
public:
    std::string advertiserId() override;
    void validateIntegration() override { calls.push_back(AdCall::ValidateIntegration); }
    void init(std::string_view appKey) override;
    void loadBanner(BannerPosition position) override;
    void displayBanner() override { calls.push_back(AdCall::DisplayBanner); }
    void hideBanner() override { calls.push_back(AdCall::HideBanner); }
    void loadInterstitial() override;
    bool isInterstitialReady() override { return interstitialReady; }
    void showInterstitial() override;
    bool isRewardedVideoAvailable() override { return videoAvailable; }
    void showRewardedVideo() override;
    void onApplicationPause(bool paused) override {
        calls.push_back(paused ? AdCall::Pause : AdCall::Resume);
    }

    int count(AdCall call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    void clear() { calls.clear(); }

    // The script.
    bool fillsInterstitials = true;  // a load makes one ready
    bool interstitialReady = false;
    bool videoAvailable = true;
    VideoEnding videoEnding = VideoEnding::Rewarded;
    AdPlacement placement{"DefaultRewardedVideo", "Reward", 1};
    AdError failure{509, "No ads to show"};

    // The record.
    std::vector<AdCall> calls;
    std::string initKey;
    int initCount = 0;
    BannerPosition bannerPosition = BannerPosition::Top;
    int interstitialsShown = 0;
    int videosShown = 0;
};

}  // namespace bl
