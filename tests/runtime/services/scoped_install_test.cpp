// A scoped install puts back what was there before, however its scope ends: nested scopes
// unwind to the outer backend, and a failed assertion, an early return or an exception never
// leaves a service pointing at a backend that has gone.
#include "platform/scoped_install.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/social.h"
#include "runtime/audio/null/null_audio.h"
#include "runtime/services/headless_app.h"
#include "runtime/services/null_ads.h"
#include "runtime/services/null_analytics.h"
#include "runtime/services/null_android.h"
#include "runtime/services/null_haptics.h"

namespace bl {
namespace {

template <class Service, class Backend>
void nestedScopesUnwindInOrder() {
    auto* const before = Service::installed();
    Backend outer, inner;
    {
        const ScopedInstall<Service> first(&outer);
        EXPECT_EQ(Service::installed(), &outer);
        {
            const ScopedInstall<Service> second(&inner);
            EXPECT_EQ(Service::installed(), &inner);
        }
        EXPECT_EQ(Service::installed(), &outer) << "the inner scope gives the outer one back";
        {
            const ScopedInstall<Service> none(nullptr);
            EXPECT_EQ(Service::installed(), nullptr);
        }
        EXPECT_EQ(Service::installed(), &outer);
    }
    EXPECT_EQ(Service::installed(), before);
}

TEST(ScopedInstall, EveryServiceUnwindsNestedScopesInOrder) {
    nestedScopesUnwindInOrder<Ads, NullAds>();
    nestedScopesUnwindInOrder<Analytics, NullAnalytics>();
    nestedScopesUnwindInOrder<Social, NullSocial>();
    nestedScopesUnwindInOrder<Android, NullAndroid>();
    nestedScopesUnwindInOrder<Application, HeadlessApp>();
    nestedScopesUnwindInOrder<HapticManager, NullHaptics>();
    nestedScopesUnwindInOrder<Audio, NullAudio>();
}

// What a test body does: installs a stand-in on its stack, then an assertion fails and the body
// returns at once. The stand-in is static only because a fatal failure must be caught in a
// function that sees no locals.
NullAds g_standIn;
void failsAnAssertionWithAdsInstalled() {
    const ScopedInstall<Ads> installed(&g_standIn);
    ASSERT_TRUE(Ads::installed() == nullptr) << "planted";
    ADD_FAILURE() << "never reached";
}

TEST(ScopedInstall, AFailedAssertionLeavesNoServiceBehind) {
    ASSERT_EQ(Ads::installed(), nullptr);
    EXPECT_FATAL_FAILURE(failsAnAssertionWithAdsInstalled(), "planted");
    EXPECT_EQ(Ads::installed(), nullptr) << "the assertion's return took the stand-in out";
}

TEST(ScopedInstall, AnEarlyReturnOrAnExceptionLeavesNoDeadBackend) {
    NullAndroid kept;
    const ScopedInstall<Android> outer(&kept);
    auto returnsEarly = [](bool early) {
        NullAndroid gone;
        const ScopedInstall<Android> installed(&gone);
        if (early) return;
        ADD_FAILURE() << "never reached";
    };
    returnsEarly(true);
    ASSERT_EQ(Android::installed(), &kept);
    EXPECT_THROW(
        {
            NullAndroid gone;
            const ScopedInstall<Android> installed(&gone);
            throw std::runtime_error("a failed load");
        },
        std::runtime_error);
    ASSERT_EQ(Android::installed(), &kept);
    // Reached through the facade, the call lands on the live backend, not on a dead one.
    Android::ShareText("still here");
    ASSERT_EQ(kept.shares.size(), 1u);
    EXPECT_EQ(kept.shares.front(), "still here");
}

}  // namespace
}  // namespace bl
