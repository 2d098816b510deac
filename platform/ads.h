// The ad-mediation SDK as the game sees it: banner, interstitial and rewarded video, with the
// SDK's three rewarded-video events. Events may be raised on any thread; they wait in a queue
// until the main thread asks for them, so handlers always run on the main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bl {

enum class BannerPosition { Bottom, Top };

struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

struct AdError {
    int code = 0;
    std::string description;
};

class AdsBackend {
  public:
    virtual ~AdsBackend() = default;
    virtual std::string advertiserId() = 0;
    virtual void validateIntegration() = 0;
    virtual void init(std::string_view appKey) = 0;
    virtual void loadBanner(BannerPosition position) = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() = 0;
    virtual void showInterstitial() = 0;
    virtual bool isRewardedVideoAvailable() = 0;
    virtual void showRewardedVideo() = 0;
    virtual void onApplicationPause(bool paused) = 0;
    // Main thread, just before the queued events are handed out: a network that answers on
    // its own threads finishes what is due by now, so its events join this delivery.
    virtual void catchUp() {}
};

// Who hears the SDK's events. Subscribing replaces the previous listener.
struct AdEventHandlers {
    std::function<void(const AdPlacement&)> rewarded;
    std::function<void(const AdError&)> showFailed;
    std::function<void(const AdPlacement&)> clicked;
};

class Ads {
  public:
    // Without a backend every request is dropped and every question answers no.
    static std::string GetAdvertiserId();
    static void ValidateIntegration();
    static void Init(std::string_view appKey);
    static void LoadBanner(BannerPosition position);
    static void DisplayBanner();
    static void HideBanner();
    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();
    static void OnApplicationPause(bool paused);

    static void Subscribe(AdEventHandlers handlers);
    static void Unsubscribe();

    // Safe from any thread: what the SDK calls when an event happens.
    static void PostRewarded(AdPlacement placement);
    static void PostShowFailed(AdError error);
    static void PostClicked(AdPlacement placement);
    // Main thread only: hands the queued events, oldest first, to the subscribed handlers.
    // Events that arrive with nobody subscribed are dropped.
    static void DeliverPendingEvents();

    // Null removes it. ScopedInstall (platform/scoped_install.h) pairs the two for a scope.
    static void install(AdsBackend* backend);
    static AdsBackend* installed();
};

}  // namespace bl
