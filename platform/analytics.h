// The analytics SDK's start-up, with the iOS tracking-consent request that must come first
// there. The outcome arrives on the main thread.
#pragma once

#include <functional>

namespace bl {

enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

class AnalyticsBackend {
  public:
    virtual ~AnalyticsBackend() = default;
    virtual void initialize() = 0;
    virtual void requestTrackingAuthorization(
        std::function<void(TrackingAuthorization)> answer) = 0;
};

class Analytics {
  public:
    static void Initialize();
    // Without a backend nobody is asked and no answer ever comes.
    static void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer);

    // Null removes it. ScopedInstall (platform/scoped_install.h) pairs the two for a scope.
    static void install(AnalyticsBackend* backend);
    static AnalyticsBackend* installed();
};

}  // namespace bl
