// The rate and share buttons: the store addresses, the share text, and the Yes and No
// counters that end the rate prompts.
#include "game/home/rate_us_share.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/keys.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/scoped_install.h"
#include "platform/settings.h"
#include "runtime/services/null_android.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

// One RateUS_Share in a fresh world, with a NullAndroid that records shares. The fake is declared
// before the ScopedInstall that takes its address, so it is built first and outlives the
// installation. One frame runs before a test presses a button.
struct Buttons {
    test::GameWorld g;
    NullAndroid android;
    ScopedInstall<Android> installedAndroid{&android};
    RateUS_Share* rate = nullptr;
    Buttons() {
        rate = &g.world.createObject("Rate").addComponent<RateUS_Share>();
        g.frames(1);
    }
    // Reads the stored counters as yes/no/ended, so a single string comparison covers all three:
    // one Yes on a fresh store gives "1/0/0".
    std::string counters() const {
        return std::to_string(Settings::GetInt(keys::RATE_CLICK_YES)) + "/" +
               std::to_string(Settings::GetInt(keys::RATE_CLICK_NO)) + "/" +
               std::to_string(Settings::GetInt(keys::RATE_CLICK));
    }
};

const std::string kDetails =
    "https://play.google.com/store/apps/details?id=" + Application::identifier();

TEST(RateUSShare, ShareSendsTheDownloadTextEndingInTheLanguageQuery) {
    Buttons b;
    // Both entry points must send the same text, so two presses leave two equal entries in the
    // fake.
    b.rate->User_Share_TextURL();
    b.rate->shareApp();
    const std::string text =
        "Download " + Application::productName() + " from " + kDetails + "&hl=en";
    EXPECT_EQ(b.android.shares, (std::vector<std::string>{text, text}));
    // A share goes out through the Android service and must not also open a page.
    EXPECT_TRUE(b.g.app.openedUrls.empty());
}

TEST(RateUSShare, RateAndMoreAppsOpenTheStorePages) {
    Buttons b;
    b.rate->User_RateUS_Click();
    b.rate->User_MoreGame_Click();
    EXPECT_EQ(b.g.app.openedUrls, (std::vector<std::string>{
                                      kDetails, "https://play.google.com/store/apps/developer?id=" +
                                                    Application::companyName()}));
    EXPECT_TRUE(b.g.app.refusedUrls.empty());
}

TEST(RateUSShare, TheSecondYesOrTheFifthNoEndsThePromptsWithSeparateCounts) {
    struct Case {
        const char* presses;  // Y and N in order
        const char* after;    // yes/no/ended
    };
    // In YNNNNY the first Yes gives 1/0/0, four Nos give 1/4/0, and the second Yes sets its own
    // count back to 0 and ends the prompts, leaving the Nos at 4.
    const Case cases[] = {
        {"Y", "1/0/0"},      {"YY", "0/0/1"},    {"NNNN", "0/4/0"},
        {"NNNNN", "0/0/1"},  {"YNNNN", "1/4/0"}, {"YNNNNY", "0/4/1"},
        {"YNNNNN", "1/0/1"}, {"YYY", "1/0/1"},  // counting goes on after the end; the end stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        // Each sequence needs its own world, because the expected counts start from zero: the
        // ended flag left by YY would break the NNNN case.
        Buttons b;
        for (const char* p = c.presses; *p; ++p)
            if (*p == 'Y')
                b.rate->User_RateUS_Click();
            else
                b.rate->User_RateUS_Click_NO_Button();
        EXPECT_EQ(b.counters(), c.after);
    }
}

}  // namespace
}  // namespace bl
