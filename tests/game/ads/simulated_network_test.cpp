// The ad controller over the simulated network: a video is on offer only some of the time, so
// the free-diamond button pays once and then says no video until the network has another, and
// the failures the network reports reach the player as the toast or the log line they should.
#include <gtest/gtest.h>

#include <string>

#include "game/ads/ads_controller.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "platform/android.h"
#include "platform/scoped_install.h"
#include "platform/settings.h"
#include "runtime/core/log.h"
#include "runtime/services/null_android.h"
#include "runtime/services/simulated_ads.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

struct NetworkRig {
    test::GameWorld g;
    SimulatedAdNetwork ads;
    NullAndroid android;
    ScopedInstall<Ads> installedAds{&ads};
    ScopedInstall<Android> installedAndroid{&android};
    AdsController* controller = nullptr;

    explicit NetworkRig(const AdNetworkSettings& s) : ads(s) {
        GameObject& o = g.world.createObject("Ads");
        controller = &o.addComponent<AdsController>();
        controller->appKey = "85ba1f3d";
        g.world.createObject("Level").addComponent<playArea>();
        g.frames(1);
    }
    void freeDiamondPress() {
        Settings::SetInt(keys::REWARD_ADS_CALL, keys::kRewardFreeDiamonds);
        controller->ShowRewardedVideo();
    }
    std::string toasts() const {
        std::string out;
        for (const auto& t : android.toasts) out += (out.empty() ? "" : "|") + t.message;
        return out;
    }
};

AdNetworkSettings settings(float fill, float failures) {
    AdNetworkSettings s;
    s.latency = 1.0f;
    s.fill = fill;
    s.failures = failures;
    s.cooldown = 30.0f;
    return s;
}

TEST(AdsOverTheNetwork, FreeDiamondsPayOnceThenNoVideoUntilTheCooldownEnds) {
    NetworkRig rig(settings(1.0f, 0.0f));
    rig.g.seconds(1.5f);  // the network's first video has loaded
    for (int press = 0; press < 5; ++press) {
        rig.freeDiamondPress();
        rig.g.seconds(3.0f);
    }
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 500);
    EXPECT_EQ(rig.toasts(),
              "Video Ad Not Available|Video Ad Not Available|Video Ad Not Available|"
              "Video Ad Not Available");
    rig.g.seconds(20.0f);  // past the cooldown
    rig.freeDiamondPress();
    rig.g.seconds(3.0f);
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 1000);
}

TEST(AdsOverTheNetwork, NoFillShowsTheNoVideoToastAndPaysNothing) {
    NetworkRig rig(settings(0.0f, 0.0f));
    rig.g.seconds(5.0f);
    rig.freeDiamondPress();
    rig.g.seconds(3.0f);
    EXPECT_EQ(rig.toasts(), "Video Ad Not Available");
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 0);
    EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), keys::kRewardFreeDiamonds)
        << "kept for the next request";
}

TEST(AdsOverTheNetwork, AVideoThatFailsIsLoggedAndPaysNothing) {
    NetworkRig rig(settings(1.0f, 1.0f));
    rig.g.seconds(1.5f);
    LogCapture log;
    rig.freeDiamondPress();
    rig.g.seconds(3.0f);
    EXPECT_TRUE(log.contains("Rewarded video show failed: code 520, Video failed to play"));
    EXPECT_EQ(rig.toasts(), "");
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 0);
}

TEST(AdsOverTheNetwork, InterstitialFillsAfterTheLatencyAndTheReloadLoopKeepsOneReady) {
    NetworkRig rig(settings(1.0f, 0.0f));
    EXPECT_FALSE(Ads::IsInterstitialReady());
    rig.g.seconds(1.5f);
    EXPECT_TRUE(Ads::IsInterstitialReady());
    rig.controller->ShowInterstitial();
    EXPECT_FALSE(Ads::IsInterstitialReady());
    rig.g.seconds(12.0f);  // the 10 s loop asked again and the network answered
    EXPECT_TRUE(Ads::IsInterstitialReady());
    EXPECT_EQ(rig.ads.record().interstitialsShown, 1);
}

}  // namespace
}  // namespace bl
