// The level controller's ad calls: the banner at level start, the interstitial after a plain
// collect, and the video bonus and skip-level buttons through the rewarded video.
#include <gtest/gtest.h>

#include <vector>

#include "game/common/keys.h"
#include "platform/settings.h"
#include "tests/game/ads/ads_rig.h"

namespace bl {
namespace {

TEST(LevelAds, EachLevelStartShowsTheBannerWhenThereIsAController) {
    for (bool withController : {true, false}) {
        SCOPED_TRACE(withController);
        test::AdsRig rig;
        if (withController) rig.controller();
        rig.level();
        EXPECT_EQ(rig.ads.count(AdCall::LoadBanner), withController ? 1 : 0);
        EXPECT_EQ(rig.ads.count(AdCall::DisplayBanner), withController ? 1 : 0);
    }
}

TEST(LevelAds, APlainCollectAsksForAnInterstitialAndADoubledOneDoesNot) {
    struct Case {
        bool doubled;
        int shown;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.doubled);
        test::AdsRig rig;
        rig.controller();
        playArea& level = rig.level();
        ASSERT_TRUE(rig.ads.interstitialReady);
        if (c.doubled)
            level.BT_Collect_Reward_2X_Double();
        else
            level.BT_Collect_Reward();
        EXPECT_EQ(rig.ads.interstitialsShown, c.shown);
    }
}

TEST(LevelAds, TheVideoButtonsStoreTheirRequestAndThePaidVideoRunsIt) {
    struct Case {
        void (playArea::*button)();
        int request, diamonds, slot;
    };
    const Case cases[] = {
        {&playArea::WatchVideo_To_2X_Reward, keys::kRewardDoubleLevelReward, 35, 1},
        {&playArea::WatchVideo_To_SkipLEVEL, keys::kRewardSkipLevel, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        test::AdsRig rig;
        rig.controller();
        playArea& level = rig.level();
        level.Final_Collect_RWD_Value = 7;
        level.VIDEO_MTR_Multiply = 5;
        (level.*c.button)();
        EXPECT_EQ(rig.ads.videosShown, 1);
        EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), c.request);
        rig.g.seconds(1.3f);
        EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), 0);
        EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), c.diamonds);
        EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), c.slot);
    }
}

TEST(LevelAds, OfflineTheVideoBonusShowsTheToastAndKeepsTheRequest) {
    test::AdsRig rig;
    rig.g.app.reachable = Reachability::NotReachable;
    rig.controller();
    playArea& level = rig.level();
    level.WatchVideo_To_2X_Reward();
    rig.g.seconds(2.0f);
    EXPECT_EQ(rig.toasts(), "Connect to internet");
    EXPECT_EQ(rig.ads.videosShown, 0);
    EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), keys::kRewardDoubleLevelReward);
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 0);
}

}  // namespace
}  // namespace bl
