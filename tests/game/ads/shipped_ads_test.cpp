// The shipped ad-controller template: the scene supplies the key, and the controller placed
// from it starts the network with that key and pays a reward.
#include <gtest/gtest.h>

#include "game/ads/ads_controller.h"
#include "game/common/keys.h"
#include "platform/ads.h"
#include "platform/scoped_install.h"
#include "platform/settings.h"
#include "runtime/services/null_ads.h"
#include "tests/support/prefab_level.h"

namespace bl {
namespace {

TEST(ShippedAds, TheControllerTemplateTakesItsKeyFromTheScene) {
    NullAds ads;
    const ScopedInstall<Ads> installed(&ads);
    test::PrefabLevel l("PlayArea", R"({ "scene": "PlayArea", "objects": [
        { "prefab": "Ads_Controller", "id": "ads",
          "set": { "": { "AdsController.appKey": "from-the-scene" } } },
        { "prefab": "SDK_Start", "id": "sdk" } ] })");
    ASSERT_TRUE(l.loaded());
    ASSERT_TRUE(AdsController::instance);
    EXPECT_EQ(ads.initKey, "from-the-scene");
    EXPECT_EQ(ads.count(AdCall::Init), 1);
}

}  // namespace
}  // namespace bl
