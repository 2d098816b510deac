// A game world with the ad network, the Android bridge and the analytics and social SDKs
// replaced by recording stand-ins, and helpers to place the ad controller and a level
// controller in it.
#pragma once

#include <string>

#include "game/ads/ads_controller.h"
#include "game/level/play_area.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/android.h"
#include "platform/scoped_install.h"
#include "platform/social.h"
#include "runtime/services/null_ads.h"
#include "runtime/services/null_analytics.h"
#include "runtime/services/null_android.h"
#include "tests/support/game_world.h"

namespace bl::test {

struct AdsRig {
    GameWorld g;
    NullAds ads;
    NullAndroid android;
    NullAnalytics analytics;
    NullSocial social;
    ScopedInstall<Ads> installedAds{&ads};
    ScopedInstall<Android> installedAndroid{&android};
    ScopedInstall<Analytics> installedAnalytics{&analytics};
    ScopedInstall<Social> installedSocial{&social};

    // The controller as a scene would hold it, after its first frame, with the record cleared.
    AdsController& controller(const std::string& appKey = "scene-app-key") {
        GameObject& o = g.world.createObject("Ads");
        AdsController& c = o.addComponent<AdsController>();
        c.appKey = appKey;
        g.frames(1);
        ads.clear();
        return c;
    }
    playArea& level() {
        GameObject& o = g.world.createObject("Level");
        playArea& p = o.addComponent<playArea>();
        g.frames(1);
        return p;
    }
    std::string toasts() const {
        std::string out;
        for (const auto& t : android.toasts) out += (out.empty() ? "" : "|") + t.message;
        return out;
    }
};

}  // namespace bl::test
