// The analytics and social SDK facades over their installed backends.
#include "platform/analytics.h"

#include <utility>

#include "platform/social.h"

namespace bl {

namespace {
// Neither backend is owned here: whoever installs one keeps it alive until it is replaced or
// cleared with null.
AnalyticsBackend* g_analytics = nullptr;
SocialBackend* g_social = nullptr;
}  // namespace

void Analytics::install(AnalyticsBackend* backend) {
    g_analytics = backend;
}
AnalyticsBackend* Analytics::installed() {
    return g_analytics;
}
void Analytics::Initialize() {
    if (g_analytics) g_analytics->initialize();
}
void Analytics::RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) {
    // Without a backend the callback is dropped uncalled, so callers can't count on an answer.
    if (g_analytics) g_analytics->requestTrackingAuthorization(std::move(answer));
}

void Social::install(SocialBackend* backend) {
    g_social = backend;
}
SocialBackend* Social::installed() {
    return g_social;
}
void Social::Init(std::function<void()> done) {
    // As above, done isn't called when no backend is installed.
    if (g_social) g_social->init(std::move(done));
}
bool Social::IsInitialized() {
    // False can mean either no backend or one not yet initialised.
    return g_social && g_social->isInitialized();
}
void Social::ActivateApp() {
    if (g_social) g_social->activateApp();
}

}  // namespace bl
