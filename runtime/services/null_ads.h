// The desktop stand-in for the ad network. Tests and the simulator script what the network
// does (whether an interstitial fills, whether a video is on offer and how it ends); every
// request is recorded in order (the most recent ones; `dropped` counts older ones).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "runtime/services/recent_log.h"

namespace bl {

enum class AdCall {
    AdvertiserId,
    ValidateIntegration,
    Init,
    LoadBanner,
    DisplayBanner,
    HideBanner,
    LoadInterstitial,
    ShowInterstitial,
    ShowRewardedVideo,
    Pause,
    Resume
};

// How a rewarded video that is shown ends.
enum class VideoEnding { Rewarded, ShowFailed, ClosedEarly };

class NullAds final : public AdsBackend {
  public:
    std::string advertiserId() override;
    void validateIntegration() override { record(AdCall::ValidateIntegration); }
    void init(std::string_view appKey) override;
    void loadBanner(BannerPosition position) override;
    void displayBanner() override { record(AdCall::DisplayBanner); }
    void hideBanner() override { record(AdCall::HideBanner); }
    void loadInterstitial() override;
    bool isInterstitialReady() override { return interstitialReady; }
    void showInterstitial() override;
    bool isRewardedVideoAvailable() override { return videoAvailable; }
    void showRewardedVideo() override;
    void onApplicationPause(bool paused) override {
        record(paused ? AdCall::Pause : AdCall::Resume);
    }

    // Among the calls still kept.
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
    std::uint64_t dropped = 0;
    std::string initKey;
    int initCount = 0;
    BannerPosition bannerPosition = BannerPosition::Top;
    int interstitialsShown = 0;
    int videosShown = 0;

  private:
    void record(AdCall call) { keepRecent(calls, call, dropped); }
};

}  // namespace bl
