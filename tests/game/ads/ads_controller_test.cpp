// The ad controller: start-up, one controller across scene loads, the interstitial reload
// loop, rewarded videos with their toasts, and the reward dispatch on the stored request.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "game/common/keys.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/settings.h"
#include "runtime/core/log.h"
#include "runtime/scene/json_scene_source.h"
#include "runtime/services/app_pause.h"
#include "tests/game/ads/ads_rig.h"

namespace bl {
namespace {

// Drives the ad controller against a recording ad network and checks what it asked for, stored,
// paid and logged. rig.controller() has already run the first frame and cleared the record, so
// counts taken after it leave out the start-up load. A rewarded video runs from a request number
// in REWARD_ADS_CALL through ShowRewardedVideo to a posted event, which is paid on a later frame.
// The balance on screen follows once the fly-in lands, hence the waits of a little over a second.
TEST(AdsController, FirstRunStartsTheNetworkWithTheScenesKeyAndLoadsAnInterstitial) {
    struct Case {
        const char* key;
        std::vector<AdCall> calls;
    };
    const Case cases[] = {
        {"85460dcd",
         {AdCall::AdvertiserId, AdCall::ValidateIntegration, AdCall::Init,
          AdCall::LoadInterstitial}},
        // No key in the scene: the network is not started with an empty one.
        {"", {AdCall::AdvertiserId, AdCall::ValidateIntegration, AdCall::LoadInterstitial}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        test::AdsRig rig;
        // Built by hand because rig.controller() clears the record after the first frame, which
        // would wipe the start-up calls compared here. The key is set before any frame runs, since
        // the first frame reads it.
        GameObject& o = rig.g.world.createObject("Ads");
        o.addComponent<AdsController>().appKey = c.key;
        LogCapture log;
        rig.g.frames(1);
        // Comparing the whole list fixes the order as well: the integration check comes before
        // Init, and no other call may slip in.
        EXPECT_EQ(rig.ads.calls, c.calls);
        EXPECT_EQ(rig.ads.initKey, c.key);
        if (*c.key) {
            for (const std::string& line : log.lines())
                EXPECT_EQ(line.find(c.key), std::string::npos) << "the key is not logged";
        }
        EXPECT_EQ(log.contains("no appKey"), *c.key == '\0');
    }
}

TEST(AdsController, OneControllerLivesThroughSceneLoadsAndKeepsItsLoop) {
    test::AdsRig rig;
    const char* scene = R"({ "scene": "NAME", "objects": [
        { "name": "Ads", "components": [ { "type": "AdsController", "appKey": "KEY" } ] } ] })";
    // Fills in the first NAME and the first KEY. The search is case-sensitive, so the "name" and
    // "appKey" properties are not touched.
    auto sceneText = [&](const std::string& name, const std::string& key) {
        std::string s = scene;
        s.replace(s.find("NAME"), 4, name);
        s.replace(s.find("KEY"), 3, key);
        return s;
    };
    // Both scenes carry a controller of their own but with different keys, so the key that remains
    // tells which one survived.
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles({
        {"catalogue.json", "{}"},
        {"scenes/build.json", R"({"scenes": ["Loading", "PlayArea"]})"},
        {"scenes/Loading.json", sceneText("Loading", "first")},
        {"scenes/PlayArea.json", sceneText("PlayArea", "second")},
    });
    ASSERT_TRUE(opened.source) << opened.error;
    opened.source->install(rig.g.world);
    std::string error;
    ASSERT_TRUE(rig.g.world.loadSceneNow("Loading", error)) << error;
    rig.g.frames(1);
    for (const char* next : {"PlayArea", "Loading", "PlayArea"}) {
        SceneManager::LoadScene(next);
        rig.g.frames(2);
        ASSERT_TRUE(AdsController::instance);
        EXPECT_EQ(AdsController::instance->appKey, "first");
        EXPECT_EQ(FindObjectsOfType<AdsController>().size(), 1u);
    }
    EXPECT_EQ(rig.ads.initCount, 1);
    rig.ads.clear();
    // The loop skips its load while an interstitial is ready, so any left from start-up is taken
    // away first.
    rig.ads.interstitialReady = false;
    // Just over one 10 s period, so a single loop loads once. A stopped loop would give 0, and a
    // second one running beside it 2.
    rig.g.seconds(10.1f);
    EXPECT_EQ(rig.ads.count(AdCall::LoadInterstitial), 1) << "the loop outlived the loads";
}

TEST(AdsController, TheReloadLoopLoadsEveryTenSecondsOnlyWhenOnlineAndNoneIsReady) {
    struct Case {
        Reachability net;
        bool fills;
        // The two waits add up to 24.9 s, which holds the passes at 10 s and 20 s but not the one
        // at 30 s.
        int loadsIn25s;
    };
    const Case cases[] = {
        {Reachability::ViaLocalAreaNetwork, false, 2},
        {Reachability::ViaCarrierData, false, 2},
        {Reachability::NotReachable, false, 0},
        {Reachability::ViaLocalAreaNetwork, true, 0},  // ready after the first-run load
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.net));
        test::AdsRig rig;
        // Set before the controller exists, because the load in its first frame already decides
        // whether an interstitial is ready when the loop first looks.
        rig.ads.fillsInterstitials = c.fills;
        rig.g.app.reachable = c.net;
        rig.controller();
        rig.g.seconds(9.9f);
        EXPECT_EQ(rig.ads.count(AdCall::LoadInterstitial), 0);
        rig.g.seconds(15.0f);
        EXPECT_EQ(rig.ads.count(AdCall::LoadInterstitial), c.loadsIn25s);
    }
}

TEST(AdsController, TheReloadLoopStandsStillWhileTheGameIsPaused) {
    test::AdsRig rig;
    rig.ads.fillsInterstitials = false;
    rig.controller();
    // Thirty seconds would hold three passes at normal speed. The loop waits in scaled time, so
    // none comes due at scale 0.
    Time::setTimeScale(0.0f);
    rig.g.seconds(30.0f);
    EXPECT_EQ(rig.ads.count(AdCall::LoadInterstitial), 0);
    Time::setTimeScale(1.0f);
    // One load, not four: the time spent paused is not made up afterwards.
    rig.g.seconds(10.1f);
    EXPECT_EQ(rig.ads.count(AdCall::LoadInterstitial), 1);
}

TEST(AdsController, AnInterstitialIsShownWhenReadyElseOneIsLoaded) {
    test::AdsRig rig;
    // Without a fill the start-up load leaves nothing ready, so the first call has to take the
    // loading branch.
    rig.ads.fillsInterstitials = false;
    AdsController& c = rig.controller();
    c.ShowInterstitial();
    EXPECT_EQ(rig.ads.calls, std::vector<AdCall>{AdCall::LoadInterstitial});
    EXPECT_EQ(rig.ads.interstitialsShown, 0);
    rig.ads.interstitialReady = true;
    c.ShowInterstitial();
    EXPECT_EQ(rig.ads.interstitialsShown, 1);
}

TEST(AdsController, TheBannerLoadsAtTheBottomThenShowsAndHides) {
    test::AdsRig rig;
    AdsController& c = rig.controller();
    c.Show_Banner_ADS();
    c.HideBanner_ADS();
    EXPECT_EQ(rig.ads.calls,
              (std::vector<AdCall>{AdCall::LoadBanner, AdCall::DisplayBanner, AdCall::HideBanner}));
    EXPECT_EQ(rig.ads.bannerPosition, BannerPosition::Bottom);
}

TEST(AdsController, ARewardedVideoNeedsTheInternetAndAnAvailableVideo) {
    struct Case {
        Reachability net;
        bool available;
        bool activity;
        const char* toasts;
        int shown;
    };
    // In the first row a video is available and the connection toast still wins, so a missing
    // connection takes precedence over the state of the video.
    const Case cases[] = {
        {Reachability::NotReachable, true, true, "Connect to internet", 0},
        {Reachability::ViaCarrierData, false, true, "Video Ad Not Available", 0},
        {Reachability::ViaLocalAreaNetwork, true, true, "", 1},
        {Reachability::NotReachable, true, false, "", 0},  // no activity: no toast either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toasts);
        test::AdsRig rig;
        rig.g.app.reachable = c.net;
        rig.ads.videoAvailable = c.available;
        rig.android.hasActivity = c.activity;
        Settings::SetInt(keys::REWARD_ADS_CALL, keys::kRewardSkipLevel);
        rig.controller().ShowRewardedVideo();
        EXPECT_EQ(rig.toasts(), c.toasts);
        EXPECT_EQ(rig.ads.videosShown, c.shown);
        // Android expects UI work on its UI thread, so the thread is checked along with the text.
        // Rows without a toast skip this loop; the comparison above has already settled which
        // toasts there were.
        for (const auto& t : rig.android.toasts) {
            EXPECT_TRUE(t.onUiThread);
            EXPECT_EQ(t.length, ToastLength::Short);
        }
        // No frame has run since the press, so even the row that showed a video has not had its
        // reward dispatched yet.
        EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), keys::kRewardSkipLevel)
            << "asking for a video leaves the request alone";
    }
}

TEST(AdsController, TheRewardPaysWhatTheStoredRequestNamesAndClearsIt) {
    struct Case {
        int request;
        int diamondsGained;
        int slotAfter;
    };
    // Free diamonds pay a fixed 500. The doubled reward pays Final_Collect_RWD_Value times
    // VIDEO_MTR_Multiply, here 40 * 3 = 120. Only a skip moves the slot, from 1 to 2. The last
    // three numbers match no reward: they pay nothing but are cleared like the rest.
    const Case cases[] = {
        {keys::kRewardFreeDiamonds, 500, 1},
        {keys::kRewardFreeItem, 0, 1},
        {keys::kRewardDoubleLevelReward, 120, 1},
        {keys::kRewardSkipLevel, 0, 2},
        {0, 0, 1},
        {5, 0, 1},
        {-1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        test::AdsRig rig;
        AdsController& ads = rig.controller();
        playArea& level = rig.level();
        level.Final_Collect_RWD_Value = 40;
        level.VIDEO_MTR_Multiply = 3;
        Settings::SetInt(keys::TOTAL_DIAMOND, 1000);
        Settings::SetInt(keys::REWARD_ADS_CALL, c.request);
        ads.ShowRewardedVideo();
        // The reward event is queued by now, but payment waits for the next frame, so the request
        // must still be there.
        EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), c.request) << "paid on the event";
        rig.g.frames(1);
        EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), 0);
        EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 1000 + c.diamondsGained)
            << "paid with the clear";
        EXPECT_EQ(level.ShownDiamonds(), 1000) << "shown once the fly-in lands";
        rig.g.seconds(1.25f);
        EXPECT_EQ(level.ShownDiamonds(), 1000 + c.diamondsGained);
        EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), c.slotAfter);
    }
}

// A reward that lands while the scene reloads (a countdown ran out during the video's wait)
// is kept and paid by the next level controller, with its request cleared in the same frame:
// free diamonds fly in, a skip advances the level. The doubled reward belonged to the level
// that is gone, so it pays nothing and clears the request.
TEST(AdsController, ARewardWithoutALevelControllerIsPaidByTheNextOne) {
    struct Case {
        int request;
        int diamondsGained;
        int slotAfter;
    };
    const Case cases[] = {{keys::kRewardFreeDiamonds, 500, 4},
                          {keys::kRewardSkipLevel, 0, 5},
                          {keys::kRewardDoubleLevelReward, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        test::AdsRig rig;
        Settings::SetInt(keys::GAME_LEVEL_Direct1, 100);
        Settings::SetInt(keys::GAME_LEVEL, 4);
        Settings::SetInt(keys::DISPLAY_LVL_NUMBER, 4);
        Settings::SetInt(keys::REWARD_ADS_CALL, c.request);
        rig.controller().ShowRewardedVideo();
        // Many frames pass with no level controller, so a kept reward has to survive more than the
        // frame its event arrives in.
        rig.g.seconds(2.0f);
        EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 0);
        EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), 4);
        const bool kept = c.request != keys::kRewardDoubleLevelReward;
        EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), kept ? c.request : 0)
            << "kept while nothing can pay it";

        rig.level();
        rig.g.frames(1);
        EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), 0);
        EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), c.slotAfter);
        EXPECT_EQ(Settings::GetInt(keys::DISPLAY_LVL_NUMBER), c.slotAfter)
            << "the shown level moves with the slot";
        rig.g.seconds(1.3f);
        EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), c.diamondsGained);
        // A further wait gives a repeated payment time to show: a second skip would move the slot
        // from 5 to 6.
        rig.g.seconds(2.0f);
        EXPECT_EQ(Settings::GetInt(keys::GAME_LEVEL), c.slotAfter) << "paid once";
    }
}

TEST(AdsController, AFailedOrClickedVideoIsOnlyLogged) {
    test::AdsRig rig;
    AdsController& ads = rig.controller();
    rig.level();
    Settings::SetInt(keys::REWARD_ADS_CALL, keys::kRewardFreeDiamonds);
    rig.ads.videoEnding = VideoEnding::ShowFailed;
    rig.ads.failure = {520, "Network error"};
    LogCapture log;
    ads.ShowRewardedVideo();
    // The click is posted directly, with a reward name that the failure text lacks, so finding it
    // in the log proves the click was handled.
    Ads::PostClicked({"Main", "Diamonds", 500});
    rig.g.seconds(1.5f);
    EXPECT_TRUE(log.contains("520")) << "code";
    EXPECT_TRUE(log.contains("Network error"));
    EXPECT_TRUE(log.contains("Diamonds")) << "the clicked placement's reward name";
    EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), keys::kRewardFreeDiamonds);
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 0);
    EXPECT_TRUE(rig.android.toasts.empty());
}

TEST(AdsController, EventsRaisedOnAnotherThreadArePaidOnTheMainThreadNextFrame) {
    test::AdsRig rig;
    rig.controller();
    rig.level();
    Settings::SetInt(keys::REWARD_ADS_CALL, keys::kRewardFreeDiamonds);
    // The join makes sure the event is posted before the checks. Posting only queues it, so the
    // request is still unchanged right after and is cleared when the main thread runs its next
    // frame.
    std::thread network([] { Ads::PostRewarded({"Main", "Diamonds", 500}); });
    network.join();
    EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), keys::kRewardFreeDiamonds);
    rig.g.frames(1);
    EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), 0);
    rig.g.seconds(1.25f);
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 500);
}

TEST(AdsController, ARequestLeftFromAnEarlierRunIsPaidByTheNextReward) {
    test::AdsRig rig;
    Settings::SetInt(keys::REWARD_ADS_CALL, keys::kRewardFreeDiamonds);  // the app was killed
    // ShowRewardedVideo takes no reward argument, so what gets paid is the number found in the
    // settings, whenever it was stored.
    rig.controller().ShowRewardedVideo();
    rig.level();
    rig.g.seconds(1.3f);
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), 500);
}

TEST(AdsController, PauseAndResumeReachTheNetwork) {
    test::AdsRig rig;
    rig.controller();
    sendApplicationPause(true);
    sendApplicationPause(false);
    EXPECT_EQ(rig.ads.calls, (std::vector<AdCall>{AdCall::Pause, AdCall::Resume}));
}

}  // namespace
}  // namespace bl
