#include "runtime/services/simulated_ads.h"

#include <algorithm>

#include "platform/core/time.h"
#include "runtime/core/world.h"

namespace bl {

namespace {
SimulatedAdNetwork* g_installed = nullptr;

// A network that found no ad tries again after this long.
constexpr double kRetrySeconds = 10.0;

// What the network says when asked to show a video it does not have, and when one breaks.
const AdError kNoFill{509, "No ads to show"};
const AdError kPlaybackFailed{520, "Video failed to play"};
const AdPlacement kPlacement{"DefaultRewardedVideo", "Reward", 1};

bool earlier(const auto& a, const auto& b) {
    // std heap functions keep the largest first; the earliest due (then the first asked) wins.
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

bool soundAppKey(std::string_view key) {
    return key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork() : SimulatedAdNetwork(AdNetworkSettings{}) {}

SimulatedAdNetwork::SimulatedAdNetwork(const AdNetworkSettings& settings)
    : settings_(adNetworkOverride().over(settings)), draws_(settings_.seed) {
    g_installed = this;
#ifndef BRAINLANE_ONE_THREAD
    worker_ = std::thread([this] { run(); });
#endif
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    shutdown();
    if (g_installed == this) g_installed = nullptr;
}

SimulatedAdNetwork* SimulatedAdNetwork::installed() {
    return g_installed;
}

void SimulatedAdNetwork::shutdown() {
    {
        std::lock_guard guard(lock_);
        if (stop_) return;
        stop_ = true;
        pending_.clear();
    }
    wake_.notify_all();
    answered_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SimulatedAdNetwork::configure(const AdNetworkSettings& settings) {
    std::lock_guard guard(lock_);
    const std::uint64_t seed = settings_.seed;
    settings_ = adNetworkOverride().over(settings);
    // A scene that is loaded again says the same; the draws go on rather than start over.
    if (settings_.seed != seed) draws_.seed(settings_.seed);
}

AdNetworkSettings SimulatedAdNetwork::settings() const {
    std::lock_guard guard(lock_);
    return settings_;
}

SimulatedAdNetwork::Record SimulatedAdNetwork::record() const {
    std::lock_guard guard(lock_);
    return record_;
}

double SimulatedAdNetwork::now() const {
    // Outside a running world (a test between worlds) the clock stands where it was left.
    return World::current() ? static_cast<double>(Time::unscaledTime()) : clock_;
}

void SimulatedAdNetwork::schedule(double due, Job job) {
    pending_.push_back({due, nextOrder_++, job});
    std::push_heap(pending_.begin(), pending_.end(),
                   [](const Pending& a, const Pending& b) { return earlier(a, b); });
}

std::string SimulatedAdNetwork::advertiserId() {
    return "00000000-0000-0000-0000-000000000000";  // what a device with ad tracking off reports
}

void SimulatedAdNetwork::init(std::string_view appKey) {
    const double at = now();
    std::lock_guard guard(lock_);
    if (record_.started) return;
    if (!soundAppKey(appKey)) {
        // The key itself stays out of the log: it belongs to the game's account.
        Debug::Log(
            "ad network: the app key was refused (not 8 lowercase hexadecimal characters); no ads "
            "will load");
        return;
    }
    record_.started = true;
    videoLoading_ = true;
    schedule(at + settings_.latency, Job::RewardedLoad);
}

void SimulatedAdNetwork::loadBanner(BannerPosition) {}

void SimulatedAdNetwork::displayBanner() {
    std::lock_guard guard(lock_);
    record_.bannerShown = record_.started;
}

void SimulatedAdNetwork::hideBanner() {
    std::lock_guard guard(lock_);
    record_.bannerShown = false;
}

void SimulatedAdNetwork::loadInterstitial() {
    const double at = now();
    std::lock_guard guard(lock_);
    if (!record_.started || interstitialReady_ || interstitialLoading_) return;
    interstitialLoading_ = true;
    schedule(at + settings_.latency, Job::InterstitialLoad);
}

bool SimulatedAdNetwork::isInterstitialReady() {
    std::lock_guard guard(lock_);
    return interstitialReady_;
}

void SimulatedAdNetwork::showInterstitial() {
    std::lock_guard guard(lock_);
    if (!interstitialReady_) return;
    interstitialReady_ = false;
    ++record_.interstitialsShown;
}

bool SimulatedAdNetwork::isRewardedVideoAvailable() {
    std::lock_guard guard(lock_);
    return videoReady_;
}

void SimulatedAdNetwork::showRewardedVideo() {
    const double at = now();
    {
        std::lock_guard guard(lock_);
        if (videoReady_ && !videoShowing_) {
            videoReady_ = false;
            videoShowing_ = true;
            ++record_.rewardedShown;
            schedule(at + settings_.latency, Job::VideoEnds);
            return;
        }
    }
    // Asked without one on offer: the network answers with a failure, as a real one does.
    Ads::PostShowFailed(kNoFill);
}

void SimulatedAdNetwork::onApplicationPause(bool paused) {
    std::lock_guard guard(lock_);
    record_.paused = paused;
}

void SimulatedAdNetwork::catchUp() {
    advanceTo(now());
}

void SimulatedAdNetwork::advanceTo(double at) {
    std::unique_lock lock(lock_);
    if (stop_) return;
    clock_ = std::max(clock_, at);
    // Most frames nothing is due; handing the worker a turn anyway costs two thread switches
    // a frame, which was half of a headless run's time.
    if (pending_.empty() || pending_.front().due > clock_) return;
#ifdef BRAINLANE_ONE_THREAD
    // A build without threads (the browser page) answers in the asker's turn: the same answers
    // in the same order, since the asker waits for the worker anyway.
    answerDue(lock);
#else
    const std::uint64_t ticket = ++asked_;
    wake_.notify_one();
    answered_.wait(lock, [&] { return stop_ || done_ >= ticket; });
#endif
}

void SimulatedAdNetwork::answerDue(std::unique_lock<std::mutex>& lock) {
    while (!stop_ && !pending_.empty() && pending_.front().due <= clock_) {
        std::pop_heap(pending_.begin(), pending_.end(),
                      [](const Pending& a, const Pending& b) { return earlier(a, b); });
        const Pending p = pending_.back();
        pending_.pop_back();
        answer(p, lock);
    }
}

void SimulatedAdNetwork::run() {
    std::unique_lock lock(lock_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || done_ < asked_; });
        if (stop_) return;
        const std::uint64_t ticket = asked_;
        answerDue(lock);
        done_ = ticket;
        answered_.notify_all();
    }
}

// Lock held on entry and exit; events are posted without it, as a network's callback would.
void SimulatedAdNetwork::answer(const Pending& p, std::unique_lock<std::mutex>& lock) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const double draw = chance(draws_);
    switch (p.job) {
        case Job::RewardedLoad:
            videoLoading_ = false;
            if (draw < settings_.fill) {
                videoReady_ = true;
            } else {
                videoLoading_ = true;
                schedule(p.due + kRetrySeconds, Job::RewardedLoad);
            }
            return;
        case Job::InterstitialLoad:
            interstitialLoading_ = false;
            interstitialReady_ = draw < settings_.fill;
            return;
        case Job::VideoEnds: {
            videoShowing_ = false;
            const bool failed = draw < settings_.failures;
            videoLoading_ = true;
            if (failed) {
                ++record_.rewardedFailed;
                schedule(p.due + settings_.latency, Job::RewardedLoad);
            } else {
                ++record_.rewardedPaid;
                schedule(p.due + std::max<double>(settings_.cooldown, settings_.latency),
                         Job::RewardedLoad);
            }
            lock.unlock();
            if (failed)
                Ads::PostShowFailed(kPlaybackFailed);
            else
                Ads::PostRewarded(kPlacement);
            lock.lock();
            return;
        }
    }
}

}  // namespace bl
