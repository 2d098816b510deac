// The ad network's events cross threads: whatever thread raises them, each is handled exactly
// once, on the main thread, and never after its listener is gone. The simulated network answers
// from its own worker after its latency, fills only some loads, fails some videos and rests
// for a cooldown after a paid one. Run under ThreadSanitizer as well (scripts/ci/tsan).
#include "runtime/services/simulated_ads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scoped_install.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/services/ad_network_settings.h"

namespace bl {
namespace {

// A backend that answers nothing, so only the test's threads post events.
class SilentAds final : public AdsBackend {
  public:
    std::string advertiserId() override { return {}; }
    void validateIntegration() override {}
    void init(std::string_view) override {}
    void loadBanner(BannerPosition) override {}
    void displayBanner() override {}
    void hideBanner() override {}
    void loadInterstitial() override {}
    bool isInterstitialReady() override { return false; }
    void showInterstitial() override {}
    bool isRewardedVideoAvailable() override { return false; }
    void showRewardedVideo() override {}
    void onApplicationPause(bool) override {}
};

constexpr int kPosters = 4;
constexpr int kEventsEach = 10000;

// Every event carries its poster and sequence number in the placement's amount.
AdPlacement tagged(int poster, int n) {
    return {"P", "R", poster * kEventsEach + n};
}

TEST(AdEvents, FourThreadsPostingAreEachHandledOnceOnTheMainThread) {
    SilentAds backend;
    const ScopedInstall<Ads> installed(&backend);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> seen(kPosters * kEventsEach, 0);
    std::vector<int> lastOf(kPosters, -1);
    bool inOrder = true, onMain = true;
    auto handle = [&](const AdPlacement& p) {
        onMain = onMain && std::this_thread::get_id() == mainThread;
        ++seen[static_cast<std::size_t>(p.rewardAmount)];
        const int poster = p.rewardAmount / kEventsEach, n = p.rewardAmount % kEventsEach;
        inOrder = inOrder && n == lastOf[static_cast<std::size_t>(poster)] + 1;
        lastOf[static_cast<std::size_t>(poster)] = n;
    };
    Ads::Subscribe({handle, [](const AdError&) {}, handle});
    std::atomic<int> running{kPosters};
    std::vector<std::thread> posters;
    for (int t = 0; t < kPosters; ++t)
        posters.emplace_back([t, &running] {
            for (int n = 0; n < kEventsEach; ++n) {
                if (n % 2)
                    Ads::PostRewarded(tagged(t, n));
                else
                    Ads::PostClicked(tagged(t, n));
            }
            --running;
        });
    while (running.load() > 0) Ads::DeliverPendingEvents();  // the main thread's frames
    for (auto& p : posters) p.join();
    Ads::DeliverPendingEvents();
    Ads::Unsubscribe();

    int once = 0;
    for (int s : seen) once += s == 1;
    EXPECT_EQ(once, kPosters * kEventsEach) << "every event handled, none twice";
    EXPECT_TRUE(inOrder) << "each thread's events in the order it posted them";
    EXPECT_TRUE(onMain);
}

// The game goes away (unsubscribes, uninstalls the network) while threads still post: nothing
// crashes, and nothing posted after the listener left ever reaches it.
TEST(AdEvents, ShutdownWhilePostingDropsTheRestSafely) {
    SilentAds backend;
    std::optional<ScopedInstall<Ads>> installed(std::in_place, &backend);
    std::atomic<int> handled{0};
    Ads::Subscribe(
        {[&](const AdPlacement&) { ++handled; }, [](const AdError&) {}, [](const AdPlacement&) {}});
    std::atomic<bool> go{true};
    std::vector<std::thread> posters;
    for (int t = 0; t < kPosters; ++t)
        posters.emplace_back([t, &go] {
            for (int n = 0; go.load() || n < 100; ++n)
                Ads::PostRewarded(tagged(t, n % kEventsEach));
        });
    // Frames go on until the posters' events are arriving, then the game shuts down mid-stream.
    while (handled.load() == 0) Ads::DeliverPendingEvents();
    for (int frame = 0; frame < 50; ++frame) Ads::DeliverPendingEvents();
    Ads::Unsubscribe();
    const int atShutdown = handled.load();
    installed.reset();
    for (int frame = 0; frame < 50; ++frame) Ads::DeliverPendingEvents();
    go = false;
    for (auto& p : posters) p.join();
    Ads::DeliverPendingEvents();
    EXPECT_GT(atShutdown, 0);
    EXPECT_EQ(handled.load(), atShutdown);
}

// A listener that belongs to a scene object, the way the game's ad controller does.
class AdListener final : public Behaviour {
  public:
    BL_TYPE(AdListener)
    void Awake() override {
        Ref<AdListener> self(this);
        Ads::Subscribe({[self](const AdPlacement&) {
                            if (self) ++self->got;
                        },
                        [](const AdError&) {}, [](const AdPlacement&) {}});
    }
    void OnDestroy() override { Ads::Unsubscribe(); }
    int got = 0;
};

AdNetworkSettings network(float latency, float fill, float failures, float cooldown) {
    AdNetworkSettings s;
    s.latency = latency;
    s.fill = fill;
    s.failures = failures;
    s.cooldown = cooldown;
    return s;
}

TEST(SimulatedAdNetwork, AnswerThatComesAfterItsSceneIsGoneReachesNobody) {
    SimulatedAdNetwork ads(network(1.0f, 1.0f, 0.0f, 30.0f));
    const ScopedInstall<Ads> installed(&ads);
    int handledAfter = 0;
    {
        World world;
        GameObject& o = world.createObject("Listener");
        o.addComponent<AdListener>();
        ads.init("85ba1f3d");
        world.step(1.5f);  // past the latency: a video is on offer
        Ads::DeliverPendingEvents();
        ASSERT_TRUE(Ads::IsRewardedVideoAvailable());
        Ads::ShowRewardedVideo();  // its reward is due a second later, after the world is gone
    }
    Ads::Subscribe({[&](const AdPlacement&) { ++handledAfter; }, [](const AdError&) {},
                    [](const AdPlacement&) {}});
    Ads::Unsubscribe();  // the next scene has no listener yet
    ads.advanceTo(10.0);
    Ads::DeliverPendingEvents();
    EXPECT_EQ(handledAfter, 0);
    EXPECT_EQ(ads.record().rewardedPaid, 1) << "the network did answer";
}

struct Outcome {
    int paid = 0;
    int failed = 0;
    std::vector<int> failureCodes;
};

// Drives a network for `seconds` at 0.1 s steps; `asks` are times at which a video is asked
// for (when one is on offer). Returns what the listener heard.
Outcome drive(SimulatedAdNetwork& ads, double seconds, std::vector<double> asks,
              std::string* offered = nullptr) {
    Outcome out;
    const ScopedInstall<Ads> installed(&ads);
    Ads::Subscribe({[&](const AdPlacement&) { ++out.paid; },
                    [&](const AdError& e) {
                        ++out.failed;
                        out.failureCodes.push_back(e.code);
                    },
                    [](const AdPlacement&) {}});
    ads.init("85ba1f3d");
    std::size_t next = 0;
    for (int step = 0; step <= static_cast<int>(seconds * 10); ++step) {
        const double t = step / 10.0;
        ads.advanceTo(t);
        Ads::DeliverPendingEvents();
        if (offered) *offered += Ads::IsRewardedVideoAvailable() ? '1' : '0';
        if (next < asks.size() && t >= asks[next]) {
            Ads::ShowRewardedVideo();
            ++next;
        }
    }
    Ads::Unsubscribe();
    return out;
}

TEST(SimulatedAdNetwork, PaysOnceAVideoAndRestsForItsCooldown) {
    SimulatedAdNetwork ads(network(1.0f, 1.0f, 0.0f, 30.0f));
    // Asked at 2 s (paid at 3 s), again at 10 s and 20 s (nothing on offer, refused), and at
    // 35 s (on offer again from 33 s).
    const Outcome o = drive(ads, 40.0, {2.0, 10.0, 20.0, 35.0});
    EXPECT_EQ(o.paid, 2);
    EXPECT_EQ(o.failureCodes, (std::vector<int>{509, 509}));
    EXPECT_EQ(ads.record().rewardedShown, 2);
}

TEST(SimulatedAdNetwork, AnswersOnlyAfterItsLatency) {
    SimulatedAdNetwork ads(network(2.0f, 1.0f, 0.0f, 0.0f));
    std::string offered;
    drive(ads, 3.0, {}, &offered);
    EXPECT_EQ(offered, std::string(20, '0') + std::string(11, '1')) << "on offer from 2 s";
}

TEST(SimulatedAdNetwork, FillFailuresAndAppKeyDecideWhatIsOffered) {
    struct Case {
        const char* what;
        AdNetworkSettings settings;
        const char* key;
        int paid, failed;
    };
    const Case cases[] = {
        {"no fill: nothing ever on offer", network(0.5f, 0.0f, 0.0f, 0.0f), "85ba1f3d", 0, 1},
        {"every video breaks", network(0.5f, 1.0f, 1.0f, 0.0f), "85ba1f3d", 0, 1},
        {"a sound network", network(0.5f, 1.0f, 0.0f, 0.0f), "85ba1f3d", 1, 0},
        {"a refused app key starts nothing", network(0.5f, 1.0f, 0.0f, 0.0f), "not-a-key", 0, 1},
    };
    for (const Case& c : cases) {
        SimulatedAdNetwork ads(c.settings);
        LogCapture log;
        Outcome o;
        const ScopedInstall<Ads> installed(&ads);
        Ads::Subscribe({[&](const AdPlacement&) { ++o.paid; }, [&](const AdError&) { ++o.failed; },
                        [](const AdPlacement&) {}});
        ads.init(c.key);
        ads.advanceTo(1.0);
        Ads::ShowRewardedVideo();
        ads.advanceTo(2.0);
        Ads::DeliverPendingEvents();
        Ads::Unsubscribe();
        EXPECT_EQ(o.paid, c.paid) << c.what;
        EXPECT_EQ(o.failed, c.failed) << c.what;
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find(c.key), std::string::npos) << "key logged";
    }
}

TEST(SimulatedAdNetwork, SameSeedSameAnswers) {
    std::string first, second;
    for (std::string* offered : {&first, &second}) {
        SimulatedAdNetwork ads(network(0.5f, 0.5f, 0.3f, 5.0f));
        std::vector<double> asks;
        for (double t = 1.0; t < 120.0; t += 3.0) asks.push_back(t);
        drive(ads, 120.0, asks, offered);
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find("01"), std::string::npos) << "loads that did not fill were retried";
}

TEST(SimulatedAdNetwork, InterstitialLoadsAfterLatencyAndShowsOnce) {
    SimulatedAdNetwork ads(network(1.0f, 1.0f, 0.0f, 0.0f));
    const ScopedInstall<Ads> installed(&ads);
    ads.init("85ba1f3d");
    Ads::LoadInterstitial();
    ads.advanceTo(0.5);
    EXPECT_FALSE(Ads::IsInterstitialReady());
    ads.advanceTo(1.0);
    EXPECT_TRUE(Ads::IsInterstitialReady());
    Ads::ShowInterstitial();
    EXPECT_FALSE(Ads::IsInterstitialReady());
    Ads::ShowInterstitial();
    EXPECT_EQ(ads.record().interstitialsShown, 1);
}

// Dropping the network with requests still waiting stops its worker cleanly.
TEST(SimulatedAdNetwork, ShutdownWithRequestsWaiting) {
    for (int i = 0; i < 20; ++i) {
        SimulatedAdNetwork ads(network(5.0f, 1.0f, 0.0f, 0.0f));
        ads.init("85ba1f3d");
        ads.loadInterstitial();
        std::thread asker([&] { ads.advanceTo(1.0); });
        ads.shutdown();
        asker.join();
        ads.advanceTo(100.0);  // after shutdown: answers nothing, returns at once
        EXPECT_FALSE(ads.isInterstitialReady());
    }
}

TEST(AdNetworkSettingsText, ReadsOverridesOrSaysWhatIsWrong) {
    AdNetworkOverride o;
    std::string error;
    ASSERT_TRUE(parseAdNetworkOverride("fill=0.25,latency=3,seed=9", o, error)) << error;
    const AdNetworkSettings s = o.over(AdNetworkSettings{});
    EXPECT_EQ(s.fill, 0.25f);
    EXPECT_EQ(s.latency, 3.0f);
    EXPECT_EQ(s.seed, 9u);
    EXPECT_EQ(s.cooldown, AdNetworkSettings{}.cooldown);
    const std::pair<const char*, const char*> bad[] = {
        {"",
         "expected NAME=VALUE pairs joined by commas (latency, fill, failures, cooldown, seed), "
         "found \"\""},
        {"fill=0.5,",
         "expected NAME=VALUE pairs joined by commas (latency, fill, failures, cooldown, seed), "
         "found \"\""},
        {"fill=-0.1", "fill must be a number from 0 to 1, found \"-0.1\""},
        {"failures=nan", "failures must be a number from 0 to 1, found \"nan\""},
        {"cooldown=601", "cooldown must be a number of seconds from 0 to 600, found \"601\""},
        {"latency=1s", "latency must be a number of seconds from 0 to 600, found \"1s\""},
        {"seed=-1", "seed must be a whole number from 0 to 18446744073709551615, found \"-1\""},
    };
    for (const auto& [text, line] : bad) {
        AdNetworkOverride untouched;
        EXPECT_FALSE(parseAdNetworkOverride(text, untouched, error)) << text;
        EXPECT_EQ(error, line);
    }
}

}  // namespace
}  // namespace bl
