// The ad SDK's facade. Events are queued under a lock because a real SDK raises them on its
// own threads; only DeliverPendingEvents, on the main thread, runs the game's handlers.
#include "platform/ads.h"

#include <mutex>
#include <utility>
#include <variant>
#include <vector>

namespace bl {

namespace {
AdsBackend* g_ads = nullptr;
AdEventHandlers g_handlers;

struct Rewarded {
    AdPlacement placement;
};
struct ShowFailed {
    AdError error;
};
struct Clicked {
    AdPlacement placement;
};
using AdEvent = std::variant<Rewarded, ShowFailed, Clicked>;

std::mutex g_queueLock;
std::vector<AdEvent> g_queue;
// The batch being handed out. It and the queue trade buffers at each delivery, so after the
// first few events neither allocates again: delivery runs every frame.
std::vector<AdEvent> g_delivering;

void post(AdEvent event) {
    std::lock_guard lock(g_queueLock);
    g_queue.push_back(std::move(event));
}
}  // namespace

void Ads::install(AdsBackend* backend) {
    g_ads = backend;
    std::lock_guard lock(g_queueLock);
    g_queue.clear();  // events of a previous backend belong to nobody now
}
AdsBackend* Ads::installed() {
    return g_ads;
}

std::string Ads::GetAdvertiserId() {
    return g_ads ? g_ads->advertiserId() : std::string();
}
void Ads::ValidateIntegration() {
    if (g_ads) g_ads->validateIntegration();
}
void Ads::Init(std::string_view appKey) {
    if (g_ads) g_ads->init(appKey);
}
void Ads::LoadBanner(BannerPosition position) {
    if (g_ads) g_ads->loadBanner(position);
}
void Ads::DisplayBanner() {
    if (g_ads) g_ads->displayBanner();
}
void Ads::HideBanner() {
    if (g_ads) g_ads->hideBanner();
}
void Ads::LoadInterstitial() {
    if (g_ads) g_ads->loadInterstitial();
}
bool Ads::IsInterstitialReady() {
    return g_ads && g_ads->isInterstitialReady();
}
void Ads::ShowInterstitial() {
    if (g_ads) g_ads->showInterstitial();
}
bool Ads::IsRewardedVideoAvailable() {
    return g_ads && g_ads->isRewardedVideoAvailable();
}
void Ads::ShowRewardedVideo() {
    if (g_ads) g_ads->showRewardedVideo();
}
void Ads::OnApplicationPause(bool paused) {
    if (g_ads) g_ads->onApplicationPause(paused);
}

void Ads::Subscribe(AdEventHandlers handlers) {
    g_handlers = std::move(handlers);
}
void Ads::Unsubscribe() {
    g_handlers = {};
}

void Ads::PostRewarded(AdPlacement placement) {
    post(Rewarded{std::move(placement)});
}
void Ads::PostShowFailed(AdError error) {
    post(ShowFailed{std::move(error)});
}
void Ads::PostClicked(AdPlacement placement) {
    post(Clicked{std::move(placement)});
}

void Ads::DeliverPendingEvents() {
    if (g_ads) g_ads->catchUp();
    {
        std::lock_guard lock(g_queueLock);
        if (g_queue.empty()) return;
        g_delivering.swap(g_queue);
    }
    std::vector<AdEvent> pending;
    pending.swap(g_delivering);
    // A handler may unsubscribe or post again; each event reads the handlers as they are now,
    // and anything posted meanwhile waits for the next delivery.
    for (const AdEvent& event : pending) {
        if (const auto* r = std::get_if<Rewarded>(&event)) {
            if (g_handlers.rewarded) g_handlers.rewarded(r->placement);
        } else if (const auto* f = std::get_if<ShowFailed>(&event)) {
            if (g_handlers.showFailed) g_handlers.showFailed(f->error);
        } else if (const auto* c = std::get_if<Clicked>(&event)) {
            if (g_handlers.clicked) g_handlers.clicked(c->placement);
        }
    }
    // Its buffer goes back for the next delivery; a handler that delivered again meanwhile
    // left one of its own there, which this one replaces.
    pending.clear();
    g_delivering.swap(pending);
}

}  // namespace bl
