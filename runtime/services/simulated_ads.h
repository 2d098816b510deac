// The desktop stand-in for the ad network, simulated: a worker thread answers each request
// after the network's latency, fills loads only some of the time, fails some videos, and after
// a paid video offers no other until a cooldown has passed. Its answers come back as events
// through the Ads queue, from the worker, as a real network's would.
//
// Design note. The network's clock is the game's unscaled time, which the main thread hands
// over each time it asks for the queued events (catchUp); the worker then answers everything
// due by that time before delivery goes on. A run therefore depends only on the game's time
// and the network's seed, never on how fast the machine is, and sim and play agree.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads.h"
#include "runtime/services/ad_network_settings.h"

namespace bl {

class SimulatedAdNetwork final : public AdsBackend {
  public:
    // Starts the worker with the defaults under the command line's override.
    SimulatedAdNetwork();
    explicit SimulatedAdNetwork(const AdNetworkSettings& settings);
    ~SimulatedAdNetwork() override;
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // The network the Ads facade talks to, if it is one of these (for the scene's settings).
    static SimulatedAdNetwork* installed();
    // New settings (under the command line's override); requests already made keep theirs,
    // and the draws start over only when the seed changes.
    void configure(const AdNetworkSettings& settings);
    AdNetworkSettings settings() const;

    std::string advertiserId() override;
    void validateIntegration() override {}
    void init(std::string_view appKey) override;
    void loadBanner(BannerPosition position) override;
    void displayBanner() override;
    void hideBanner() override;
    void loadInterstitial() override;
    bool isInterstitialReady() override;
    void showInterstitial() override;
    bool isRewardedVideoAvailable() override;
    void showRewardedVideo() override;
    void onApplicationPause(bool paused) override;
    void catchUp() override;

    // Answers everything due by `now` (seconds of the network's clock), then returns.
    void advanceTo(double now);
    // Stops the worker; requests still waiting are dropped. The destructor does it too.
    void shutdown();

    // What a player would have seen, for tests and the run's summary.
    struct Record {
        bool started = false;
        int rewardedShown = 0;
        int rewardedPaid = 0;
        int rewardedFailed = 0;
        int interstitialsShown = 0;
        bool bannerShown = false;
        bool paused = false;
    };
    Record record() const;

  private:
    enum class Job { RewardedLoad, InterstitialLoad, VideoEnds };
    struct Pending {
        double due;
        std::uint64_t order;
        Job job;
    };

    double now() const;
    void schedule(double due, Job job);                  // lock held
    void run();                                          // the worker
    void answerDue(std::unique_lock<std::mutex>& lock);  // lock held
    void answer(const Pending& p, std::unique_lock<std::mutex>& lock);

    mutable std::mutex lock_;
    std::condition_variable wake_, answered_;
    AdNetworkSettings settings_;
    std::mt19937_64 draws_;
    std::vector<Pending> pending_;  // a heap, earliest first
    std::uint64_t nextOrder_ = 0;
    double clock_ = 0.0;
    std::uint64_t asked_ = 0, done_ = 0;
    bool stop_ = false;
    bool videoReady_ = false, videoLoading_ = false, videoShowing_ = false;
    bool interstitialReady_ = false, interstitialLoading_ = false;
    Record record_;
    std::thread worker_;
};

}  // namespace bl
