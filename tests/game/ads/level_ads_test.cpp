// The level controller's ad calls: the banner at level start, the interstitial after a plain
// collect, and the video bonus and skip-level buttons through the rewarded video.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/common/keys.h"
#include "platform/settings.h"
#include "tests/game/ads/ads_rig.h"

namespace bl {
namespace {

// Checks which ads the level controller's start and buttons ask for, and how the rewards reach the
// settings. The ad controller is placed before the level, because the level shows its banner while
// starting. The video buttons store a request number and show a video, and the reward event pays
// it on a later frame. One test follows the committed settings frame by frame, to tell the stored
// payment apart from the balance on screen.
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
        // Without an interstitial ready, the plain collect would load one instead of showing it,
        // and the zero for the doubled collect would prove nothing.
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
    // The bonus pays 7 * 5 = 35 onto an empty balance and keeps slot 1; the skip pays nothing and
    // moves the slot to 2.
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

// What a kill at any frame end would leave on disk: from the frame that settles a reward (its
// request cleared, or the collect counted) the payment is stored with it, while the balance on
// screen waits for the fly-in to land.
TEST(LevelAds, ARewardIsStoredInTheFrameThatSettlesItAndShownWhenTheFlyInLands) {
    struct Case {
        const char* what;
        void (*ask)(test::AdsRig&, playArea&);
        std::string settledKey;  // durable once the reward is settled
        int settledValue, diamonds, slot;
    };
    // The balance starts at 100. The bonus adds 7 * 5 = 35, while the plain collect adds the bare
    // 7 and counts as settled once NEW_BTN_CHK is stored as 1, not when a request is cleared.
    const Case cases[] = {
        {"free diamonds",
         [](test::AdsRig&, playArea&) {
             Settings::SetInt(keys::REWARD_ADS_CALL, keys::kRewardFreeDiamonds);
             AdsController::instance->ShowRewardedVideo();
         },
         std::string(keys::REWARD_ADS_CALL), 0, 100 + 500, 1},
        {"video bonus", [](test::AdsRig&, playArea& l) { l.WatchVideo_To_2X_Reward(); },
         std::string(keys::REWARD_ADS_CALL), 0, 100 + 35, 1},
        {"plain collect", [](test::AdsRig&, playArea& l) { l.BT_Collect_Reward(); },
         std::string(keys::NEW_BTN_CHK), 1, 100 + 7, 1},
        {"skip", [](test::AdsRig&, playArea& l) { l.WatchVideo_To_SkipLEVEL(); },
         std::string(keys::REWARD_ADS_CALL), 0, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::AdsRig rig;
        std::map<std::string, int> durable;
        // Installed before the controllers, so the map also receives what they commit at start.
        // Changes from a commit that failed are left out, since they would not be on disk.
        rig.g.store->setCommitObserver(
            [&](const std::vector<SettingsStore::Entry>& changes, bool committed) {
                if (committed)
                    for (const auto& e : changes) durable[e.key] = e.intValue;
            });
        rig.controller();
        playArea& level = rig.level();
        Settings::SetInt(keys::TOTAL_DIAMOND, 100);
        level.Final_Collect_RWD_Value = 7;
        level.VIDEO_MTR_Multiply = 5;
        rig.g.frames(1);
        c.ask(rig, level);
        int settledAt = -1;
        // The frames have to outlast both the settling and the fly-in, because the shown balance
        // is read straight after the loop.
        for (int frame = 0; frame < 150; ++frame) {
            rig.g.frames(1);
            auto settled = durable.find(c.settledKey);
            // Until the settled value is committed no payment is due, so these frames are passed
            // over. From then on each frame must hold the full payment.
            if (settled == durable.end() || settled->second != c.settledValue) continue;
            if (settledAt < 0) settledAt = frame;
            const int diamonds = durable[std::string(keys::TOTAL_DIAMOND)];
            const int slot = durable[std::string(keys::GAME_LEVEL)];
            if (diamonds != c.diamonds || slot != c.slot) {
                ADD_FAILURE() << "a kill at frame " << frame << " leaves " << diamonds
                              << " diamonds and slot " << slot;
                break;
            }
            // Thirty frames after settling the fly-in is still under way: for free diamonds the
            // store already holds 600 while the screen shows 100.
            if (frame - settledAt == 30) {
                EXPECT_EQ(level.ShownDiamonds(), 100) << "the balance shown waits for the fly-in";
            }
        }
        // A reward that never settles skips the checks in all 150 frames. For the skip, whose
        // balance stays at 100, nothing else would notice.
        EXPECT_GE(settledAt, 0) << "never settled";
        EXPECT_EQ(level.ShownDiamonds(), c.diamonds);
    }
}

TEST(LevelAds, OfflineTheVideoBonusShowsTheToastAndKeepsTheRequest) {
    test::AdsRig rig;
    rig.g.app.reachable = Reachability::NotReachable;
    rig.controller();
    playArea& level = rig.level();
    // The press stores its request even though no video can be shown, and the refusal does not
    // take it back.
    level.WatchVideo_To_2X_Reward();
    rig.g.seconds(2.0f);
    EXPECT_EQ(rig.toasts(), "Connect to internet");
    EXPECT_EQ(rig.ads.videosShown, 0);
    EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), keys::kRewardDoubleLevelReward);
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 0);
}

}  // namespace
}  // namespace bl
