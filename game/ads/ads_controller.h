// The game's one contact with the ad network: starts it, shows the banner, keeps an
// interstitial loaded, and shows rewarded videos whose reward it pays by the request number
// the asking button left in the settings store. Lives once for the whole run of the app.
#pragma once

#include <string>

#include "platform/ads.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "platform/reflection.h"

namespace bl {

class playArea;

class AdsController final : public Behaviour {
  public:
    BL_TYPE(AdsController)
    static inline Ref<AdsController> instance;

    // Identifies the game to the ad network; it belongs to the game's account there, so it
    // comes from the scene, never from the code. Without one the network is not started.
    std::string appKey;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Show_Banner_ADS();
    void HideBanner_ADS();
    void LoadInterstitial();
    void ShowInterstitial();
    void ShowRewardedVideo();
    void ShowAndroidToastMessage(std::string message);

    // The network's rewarded-video events, on the main thread.
    void RewardedVideoAdRewardedEvent(const AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const AdError& error);
    void RewardedVideoAdClickedEvent(const AdPlacement& placement);

    static void describe(Fields<AdsController>& f);

  private:
    Sequence Wait_Interstitial_Reload();
    // Runs the action of a reward request on the level controller there is now.
    void Pay_Reward(int request);

    // A free-diamond or skip-level reward the network paid while no level controller was there
    // (its scene was reloading): kept, with its request left in the store, and paid once a
    // level controller has been there a frame, so a paid video is never lost.
    int Owed_Reward = 0;
    Ref<playArea> Owed_Reward_Level;
};

}  // namespace bl
