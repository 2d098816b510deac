// The analytics and social start-ups per platform, the app-activation reports, and the four
// direct ad buttons with and without an ad controller.
#include "game/ads/sdk_start.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/ads/call_ads.h"
#include "game/common/keys.h"
#include "platform/core/scene.h"
#include "platform/settings.h"
#include "runtime/services/app_pause.h"
#include "tests/game/ads/ads_rig.h"

namespace bl {
namespace {

// Checks the components that start the analytics and social SDKs, and the four direct ad buttons.
// The helper below puts a component into the rig's world and runs one frame, so its start-up work
// has run when the reference comes back. Whatever steers that work, such as the platform or the
// outcome of the social start, has to be set before the call. The tests then feed in answers,
// pauses, resumes or presses and count what was recorded.
template <class T>
T& place(test::AdsRig& rig, const char* name) {
    T& b = rig.g.world.createObject(name).addComponent<T>();
    rig.g.frames(1);
    return b;
}

TEST(AnalyticsInit, OnlyIosWaitsForTheTrackingAnswerAndAnyAnswerStartsIt) {
    struct Case {
        RuntimePlatform platform;
        int requests, initsBeforeAnswer;
    };
    // Off iOS nothing is asked and the start comes in the first frame. On iOS that frame only
    // sends the request, and the count stays 0 until the answer.
    const Case cases[] = {
        {RuntimePlatform::Android, 0, 1},
        {RuntimePlatform::LinuxPlayer, 0, 1},
        {RuntimePlatform::IPhonePlayer, 1, 0},
    };
    for (const Case& c : cases) {
        // Refusals are included: the answer decides when the start happens, not whether it
        // happens.
        for (TrackingAuthorization answer :
             {TrackingAuthorization::NotDetermined, TrackingAuthorization::Restricted,
              TrackingAuthorization::Denied, TrackingAuthorization::Authorized}) {
            SCOPED_TRACE(static_cast<int>(c.platform) * 10 + static_cast<int>(answer));
            test::AdsRig rig;
            rig.g.app.runningPlatform = c.platform;
            place<Analytics_Init>(rig, "Analytics");
            EXPECT_EQ(rig.analytics.trackingRequests, c.requests);
            EXPECT_EQ(rig.analytics.initializeCount, c.initsBeforeAnswer);
            // Sent on the other platforms as well, where the count is already 1 and must not
            // become 2.
            rig.analytics.answer(answer);
            EXPECT_EQ(rig.analytics.initializeCount, 1);
            EXPECT_EQ(rig.g.app.targetFrameRate, -1) << "the frame rate is not analytics' business";
        }
    }
}

TEST(AnalyticsInit, AnAnswerAfterTheSceneIsGoneStartsNothing) {
    test::AdsRig rig;
    rig.g.app.runningPlatform = RuntimePlatform::IPhonePlayer;
    Analytics_Init& a = place<Analytics_Init>(rig, "Analytics");
    Destroy(a.gameObject());
    // The frame lets the destruction take effect before the answer arrives, so the pending request
    // outlives its component.
    rig.g.frames(1);
    rig.analytics.answer(TrackingAuthorization::Denied);
    EXPECT_EQ(rig.analytics.initializeCount, 0);
}

TEST(SocialInit, ReportsAnActivationAtStartAndOnEachResumeOnceStarted) {
    struct Case {
        RuntimePlatform platform;
        bool startsOk;
        int frameRate, atStart, afterTwoResumesAndAPause;
    };
    // One activation at start plus one for each of two resumes makes 3; the pause adds none. On
    // iOS the start also sets the frame rate to 60, while on Android it stays at -1.
    const Case cases[] = {
        {RuntimePlatform::Android, true, -1, 1, 3},
        {RuntimePlatform::IPhonePlayer, true, 60, 1, 3},
        {RuntimePlatform::Android, false, -1, 0, 0},  // a failed start stays silent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform) * 10 + c.startsOk);
        test::AdsRig rig;
        rig.g.app.runningPlatform = c.platform;
        rig.social.startsOk = c.startsOk;
        place<Social_init_SDK>(rig, "Social");
        EXPECT_EQ(rig.social.initCount, 1);
        EXPECT_EQ(rig.g.app.targetFrameRate, c.frameRate);
        EXPECT_EQ(rig.social.activations, c.atStart);
        sendApplicationPause(true);
        EXPECT_EQ(rig.social.activations, c.atStart) << "going to the background reports nothing";
        sendApplicationPause(false);
        sendApplicationPause(false);
        EXPECT_EQ(rig.social.activations, c.afterTwoResumesAndAPause);
    }
}

TEST(SocialInit, AStartThatFinishesLaterReportsThen) {
    test::AdsRig rig;
    rig.social.finishesAtOnce = false;
    place<Social_init_SDK>(rig, "Social");
    // A resume this early is dropped and not saved up: finishing the start then gives 1
    // activation, not 2.
    sendApplicationPause(false);
    EXPECT_EQ(rig.social.activations, 0) << "not started yet";
    rig.social.finishInit();
    EXPECT_EQ(rig.social.activations, 1);
}

TEST(CallAds, TheFourButtonsReachTheControllerAndDoNothingWithoutOne) {
    using Button = void (Call_ADS::*)();
    struct Case {
        Button button;
        std::vector<AdCall> calls;
    };
    // The interstitial row expects a show and no load, because the ad controller's start-up has
    // already made one ready.
    const Case cases[] = {
        {&Call_ADS::BT_Show_Banner_ADS, {AdCall::LoadBanner, AdCall::DisplayBanner}},
        {&Call_ADS::BT_HideBanner_ADS, {AdCall::HideBanner}},
        {&Call_ADS::BT_Show_Int_ADS, {AdCall::ShowInterstitial}},
        {&Call_ADS::BT_Show_Reward_ADS, {AdCall::ShowRewardedVideo}},
    };
    for (const Case& c : cases) {
        for (bool withController : {true, false}) {
            SCOPED_TRACE(c.calls.front() == AdCall::LoadBanner ? "banner" : "other");
            test::AdsRig rig;
            if (withController) rig.controller();
            Call_ADS& buttons = place<Call_ADS>(rig, "Buttons");
            // Drops what was recorded while the scene was set up, leaving only the calls of the
            // press.
            rig.ads.clear();
            (buttons.*c.button)();
            EXPECT_EQ(rig.ads.calls, withController ? c.calls : std::vector<AdCall>{});
        }
    }
}

TEST(CallAds, TheVideoButtonStoresNoRequestSoItsRewardPaysTheStoredOne) {
    // With 0 stored the reward pays nothing; with a free-diamond request already waiting, the same
    // press pays 500.
    for (int stored : {0, keys::kRewardFreeDiamonds}) {
        SCOPED_TRACE(stored);
        test::AdsRig rig;
        rig.controller();
        rig.level();
        Settings::SetInt(keys::REWARD_ADS_CALL, stored);
        place<Call_ADS>(rig, "Buttons").BT_Show_Reward_ADS();
        rig.g.seconds(1.3f);
        EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), stored == 0 ? 0 : 500);
        EXPECT_EQ(Settings::GetInt(keys::REWARD_ADS_CALL), 0);
    }
}

}  // namespace
}  // namespace bl
