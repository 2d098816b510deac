// Start-up of the analytics and social SDKs. On iOS the analytics SDK waits for the user's
// answer to the tracking prompt, whatever it is; the social SDK hears of every app activation.
#pragma once

#include "platform/core/game_object.h"
#include "platform/reflection.h"

namespace bl {

class Analytics_Init final : public Behaviour {
  public:
    BL_TYPE(Analytics_Init)
    void Start() override;

    void ATTListenerNotDetermined();
    void ATTListenerRestricted();
    void ATTListenerDenied();
    void ATTListenerAuthorized();

    static void describe(Fields<Analytics_Init>&) {}
};

class Social_init_SDK final : public Behaviour {
  public:
    BL_TYPE(Social_init_SDK)
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    void SocialInitCallback();

    static void describe(Fields<Social_init_SDK>&) {}
};

}  // namespace bl
