// The recording stand-ins keep only their most recent calls, in order, and count the rest, so
// a run of thousands of levels holds a bounded record.
#include "runtime/services/recent_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/services/headless_app.h"
#include "runtime/services/null_android.h"
#include "runtime/services/null_haptics.h"

namespace bl {
namespace {

struct Bound {
    std::size_t most;
    int calls;
};

TEST(RecentLog, KeepsTheNewestInOrderAndCountsTheRest) {
    for (const Bound b : {Bound{8, 3}, Bound{8, 8}, Bound{8, 9}, Bound{8, 1000}, Bound{1, 5},
                          Bound{0, 4}, Bound{kMostRecentCalls, 10000}}) {
        SCOPED_TRACE(std::to_string(b.most) + " of " + std::to_string(b.calls));
        std::vector<int> log;
        std::uint64_t dropped = 0;
        for (int i = 0; i < b.calls; ++i) keepRecent(log, i, dropped, b.most);
        EXPECT_LE(log.size(), b.most);
        EXPECT_EQ(dropped + log.size(), static_cast<std::uint64_t>(b.calls));
        if (b.most == 0) continue;
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), b.calls - 1);
        for (std::size_t i = 1; i < log.size(); ++i)
            EXPECT_EQ(log[i], log[i - 1] + 1) << "at " << i;
        // Never fewer than half the bound once it has been reached: tests read the last calls.
        EXPECT_GE(log.size(),
                  std::min<std::size_t>(static_cast<std::size_t>(b.calls), (b.most + 1) / 2));
    }
}

TEST(RecentLog, StandInsStayBoundedOverALongRun) {
    HeadlessApp app;
    NullAndroid android;
    NullHaptics haptics;
    const int calls = 3 * static_cast<int>(kMostRecentCalls) + 7;
    for (int i = 0; i < calls; ++i) {
        app.openURL("https://play.google.com/store/apps/details?id=games.brainlane.app&n=" +
                    std::to_string(i));
        android.shareText("share " + std::to_string(i));
        haptics.play(i % 2 ? HapticKind::Vibrate : HapticKind::Success);
    }
    EXPECT_LE(app.openedUrls.size(), kMostRecentCalls);
    EXPECT_EQ(app.openedUrls.size() + app.urlsDropped, static_cast<std::size_t>(calls));
    EXPECT_EQ(app.openedUrls.back(),
              "https://play.google.com/store/apps/details?id=games.brainlane.app&n=" +
                  std::to_string(calls - 1));
    EXPECT_LE(android.shares.size(), kMostRecentCalls);
    EXPECT_EQ(android.shares.size() + android.dropped, static_cast<std::size_t>(calls));
    EXPECT_EQ(android.shares.back(), "share " + std::to_string(calls - 1));
    EXPECT_LE(haptics.events.size(), kMostRecentCalls);
    EXPECT_EQ(haptics.events.size() + haptics.dropped, static_cast<std::size_t>(calls));
    EXPECT_EQ(haptics.events.back(), (calls - 1) % 2 ? HapticKind::Vibrate : HapticKind::Success);
}

}  // namespace
}  // namespace bl
