#include "game/ads/ads_controller.h"

#include <string>

#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/shop/purchase_script.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/settings.h"

namespace bl {

namespace {
constexpr float kInterstitialCheckPeriod = 10.0f;
constexpr float kFreeDiamonds = 500.0f;

bool online() {
    return Application::internetReachability() != Reachability::NotReachable;
}
}  // namespace

void AdsController::Awake() {
    DontDestroyOnLoad(gameObject());
    if (instance && instance.get() != this) {
        // The copy in a reloaded scene: the first controller keeps its loop and its events.
        gameObject().setActive(false);
        Destroy(gameObject());
        return;
    }
    instance = this;
}

void AdsController::Start() {
    (void)Ads::GetAdvertiserId();  // asked for at start-up; the game has no use for the answer
    Ads::ValidateIntegration();
    if (appKey.empty())
        Debug::Log("AdsController: no appKey set in the scene; the ad network is not started");
    else
        Ads::Init(appKey);
    Ref<AdsController> self(this);
    Ads::Subscribe({
        [self](const AdPlacement& p) {
            if (self) self->RewardedVideoAdRewardedEvent(p);
        },
        [self](const AdError& e) {
            if (self) self->RewardedVideoAdShowFailedEvent(e);
        },
        [self](const AdPlacement& p) {
            if (self) self->RewardedVideoAdClickedEvent(p);
        },
    });
    LoadInterstitial();
    StartSequence(Wait_Interstitial_Reload());
}

// Events raised by the network since the last frame are paid out here, on the main thread.
void AdsController::Update() {
    if (instance.get() != this) return;
    if (Owed_Reward != 0 && playArea::instance) {
        // The level controller settles its level in its first frame; the reward goes after.
        if (Owed_Reward_Level.get() == playArea::instance.get()) {
            const int request = Owed_Reward;
            Owed_Reward = 0;
            Owed_Reward_Level = {};
            Pay_Reward(request);
            Settings::SetInt(keys::REWARD_ADS_CALL, 0);
        } else {
            Owed_Reward_Level = playArea::instance;
        }
    }
    Ads::DeliverPendingEvents();
}

void AdsController::OnDestroy() {
    // A discarded copy must stop here, or its destruction would clear `instance` and cut off the
    // events of the controller still in use.
    if (instance.get() != this) return;
    instance.reset();
    Ads::Unsubscribe();
}

void AdsController::OnApplicationPause(bool paused) {
    Ads::OnApplicationPause(paused);
}

// Runs without end, checking every 10 seconds. ShowInterstitial does not ask for a replacement
// after showing one, so this check does.
Sequence AdsController::Wait_Interstitial_Reload() {
    for (;;) {
        co_await Seconds(kInterstitialCheckPeriod);
        if (online() && !Ads::IsInterstitialReady()) LoadInterstitial();
    }
}

void AdsController::Show_Banner_ADS() {
    Ads::LoadBanner(BannerPosition::Bottom);
    Ads::DisplayBanner();
}

void AdsController::HideBanner_ADS() {
    Ads::HideBanner();
}

void AdsController::LoadInterstitial() {
    Ads::LoadInterstitial();
}

// With nothing ready this shows no ad: it only requests one, for a later call to show.
void AdsController::ShowInterstitial() {
    if (Ads::IsInterstitialReady())
        Ads::ShowInterstitial();
    else
        LoadInterstitial();
}

// The pending request in REWARD_ADS_CALL is left alone: the reward event reads it.
void AdsController::ShowRewardedVideo() {
    if (!online()) {
        ShowAndroidToastMessage("Connect to internet");
    } else if (Ads::IsRewardedVideoAvailable()) {
        Ads::ShowRewardedVideo();
    } else {
        ShowAndroidToastMessage("Video Ad Not Available");
    }
}

// The text is moved into the callback, which may run on the UI thread after this call has
// returned. With no current activity the message is dropped.
void AdsController::ShowAndroidToastMessage(std::string message) {
    if (!Android::HasCurrentActivity()) return;
    Android::RunOnUiThread(
        [message = std::move(message)] { Android::ShowToast(message, ToastLength::Short); });
}

void AdsController::Pay_Reward(int request) {
    if (!playArea::instance) return;
    if (request == keys::kRewardFreeDiamonds)
        playArea::instance->Collect_Diamond_Anim_HomeScreen(kFreeDiamonds);
    else if (request == keys::kRewardDoubleLevelReward)
        playArea::instance->BT_Collect_Reward_2X_Double();
    else if (request == keys::kRewardSkipLevel)
        playArea::instance->BT_SkipLevel();
}

void AdsController::RewardedVideoAdRewardedEvent(const AdPlacement&) {
    const int request = Settings::GetInt(keys::REWARD_ADS_CALL);
    // Diamonds and a skipped level do not depend on the scene that asked for them, so one
    // that arrives during a reload waits for the next level controller. The doubled reward
    // is that level's own, and went with its scene.
    if (!playArea::instance &&
        (request == keys::kRewardFreeDiamonds || request == keys::kRewardSkipLevel)) {
        Owed_Reward = request;
        Owed_Reward_Level = {};
        return;
    }
    Pay_Reward(request);
    if (request == keys::kRewardFreeItem && Purchase_Script::instance)
        Purchase_Script::instance->FREE_Unlock_Item();
    // Paid or not, a reward answers the request once.
    Settings::SetInt(keys::REWARD_ADS_CALL, 0);
}

void AdsController::RewardedVideoAdShowFailedEvent(const AdError& error) {
    Debug::Log("Rewarded video show failed: code " + std::to_string(error.code) + ", " +
               error.description);
}

void AdsController::RewardedVideoAdClickedEvent(const AdPlacement& placement) {
    Debug::Log("Rewarded video clicked: " + placement.rewardName);
}

// Scene data refers to these members by the quoted names, so renaming one here breaks scenes that
// use it. The reward handlers are not listed, as they are reached through the subscription in
// Start.
void AdsController::describe(Fields<AdsController>& f) {
    f.field("appKey", &AdsController::appKey)
        .method("Show_Banner_ADS", &AdsController::Show_Banner_ADS)
        .method("HideBanner_ADS", &AdsController::HideBanner_ADS)
        .method("LoadInterstitial", &AdsController::LoadInterstitial)
        .method("ShowInterstitial", &AdsController::ShowInterstitial)
        .method("ShowRewardedVideo", &AdsController::ShowRewardedVideo)
        .method("ShowAndroidToastMessage", &AdsController::ShowAndroidToastMessage);
}

}  // namespace bl
