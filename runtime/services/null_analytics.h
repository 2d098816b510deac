// Desktop stand-ins for the analytics and social SDKs: they count start-ups and reports, hold
// a tracking request until a test answers it, and finish the social start-up as scripted.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/analytics.h"
#include "platform/social.h"

namespace bl {

class NullAnalytics final : public AnalyticsBackend {
  public:
    void initialize() override { ++initializeCount; }
    void requestTrackingAuthorization(std::function<void(TrackingAuthorization)> answer) override {
        ++trackingRequests;
        pending_.push_back(std::move(answer));
    }
    // The user answers the system's tracking prompt.
    void answer(TrackingAuthorization outcome) {
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& a : pending) a(outcome);
    }

    int initializeCount = 0;
    int trackingRequests = 0;

  private:
    std::vector<std::function<void(TrackingAuthorization)>> pending_;
};

class NullSocial final : public SocialBackend {
  public:
    void init(std::function<void()> done) override {
        ++initCount;
        done_ = std::move(done);
        if (finishesAtOnce) finishInit();
    }
    bool isInitialized() const override { return initialized; }
    void activateApp() override { ++activations; }
    // The start-up completes, well or not as `startsOk` says.
    void finishInit() {
        initialized = startsOk;
        if (auto done = std::exchange(done_, nullptr)) done();
    }

    bool startsOk = true;
    bool finishesAtOnce = true;
    bool initialized = false;
    int initCount = 0;
    int activations = 0;

  private:
    std::function<void()> done_;
};

}  // namespace bl
