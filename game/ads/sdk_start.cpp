/*
 * Starts two SDKs from scene behaviours, each by its own path. Analytics starts at once off iOS;
 * on iOS it waits for the tracking callback, whose four outcomes all end in the same Initialize
 * call. The social start begins in Awake, and activations are reported from both its completion
 * callback and later resumes, each only after IsInitialized holds.
 */
#include "game/ads/sdk_start.h"

#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/social.h"

namespace bl {

namespace {
constexpr int kIosFrameRate = 60;
}

void Analytics_Init::Start() {
    if (Application::platform() != RuntimePlatform::IPhonePlayer) {
        Analytics::Initialize();
        return;
    }
    // The answer may come after this scene is gone; then nobody is left to start anything.
    Ref<Analytics_Init> self(this);
    // The lambda holds a Ref instead of a bare `this`, so the test for a destroyed component works
    // when the answer comes late.
    Analytics::RequestTrackingAuthorization([self](TrackingAuthorization outcome) {
        if (!self) return;
        switch (outcome) {
            case TrackingAuthorization::NotDetermined:
                self->ATTListenerNotDetermined();
                break;
            case TrackingAuthorization::Restricted:
                self->ATTListenerRestricted();
                break;
            case TrackingAuthorization::Denied:
                self->ATTListenerDenied();
                break;
            case TrackingAuthorization::Authorized:
                self->ATTListenerAuthorized();
                break;
        }
    });
}

void Analytics_Init::ATTListenerNotDetermined() {
    Analytics::Initialize();
}
void Analytics_Init::ATTListenerRestricted() {
    Analytics::Initialize();
}
void Analytics_Init::ATTListenerDenied() {
    Analytics::Initialize();
}
void Analytics_Init::ATTListenerAuthorized() {
    Analytics::Initialize();
}

void Social_init_SDK::Awake() {
    if (Application::platform() == RuntimePlatform::IPhonePlayer)
        Application::setTargetFrameRate(kIosFrameRate);
    Ref<Social_init_SDK> self(this);
    Social::Init([self] {
        if (self) self->SocialInitCallback();
    });
}

// A failed start is not retried: activations simply go unreported.
void Social_init_SDK::SocialInitCallback() {
    if (Social::IsInitialized()) Social::ActivateApp();
}

void Social_init_SDK::OnApplicationPause(bool paused) {
    // A resume that comes before the social start has finished reports nothing here;
    // SocialInitCallback reports the activation once the start succeeds.
    if (!paused && Social::IsInitialized()) Social::ActivateApp();
}

}  // namespace bl
