// Addresses the game may open, and hostile ones it must not: every address goes through
// Application::OpenURL, which lets through only https addresses on the game's own hosts.
#include "runtime/services/url_check.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/app.h"
#include "platform/scoped_install.h"
#include "runtime/core/log.h"
#include "runtime/services/headless_app.h"

namespace bl {
namespace {

TEST(AddressCheck, OpensTheGamesOwnStorePages) {
    for (const char* url : {"https://play.google.com/store/apps/details?id=games.brainlane.app",
                            "https://play.google.com/store/apps/developer?id=Brainlane",
                            "https://play.google.com/store/apps/developer?id=Big%20Fish%20Games",
                            "https://play.google.com", "https://play.google.com/",
                            "https://play.google.com/store/apps/details?id=a&hl=en"})
        EXPECT_EQ(addressFault(url), "") << url;
}

struct Hostile {
    std::string url;
    std::string fault;
};

TEST(AddressCheck, RefusesHostileStrings) {
    const Hostile cases[] = {
        {"https://play.google.com/'$(id)'", "a character outside the address-safe set"},
        {"https://play.google.com/$(id)", "a character outside the address-safe set"},
        {"https://play.google.com/`id`", "a character outside the address-safe set"},
        {"https://play.google.com/;id", "a character outside the address-safe set"},
        {"https://play.google.com/x|id", "a character outside the address-safe set"},
        {"https://play.google.com/?id=x&&id", "a query part that is not key=value"},
        {"https://play.google.com/?id=x&&rm=y", "a query part that is not key=value"},
        {"https://play.google.com/<script>", "a character outside the address-safe set"},
        {"https://play.google.com/>out", "a character outside the address-safe set"},
        {"https://play.google.com/a%00b", "an escaped control or non-ASCII byte"},
        {"https://play.google.com/a%0Ab", "an escaped control or non-ASCII byte"},
        {"https://play.google.com/a%ffb", "an escaped control or non-ASCII byte"},
        {"https://play.google.com/a%4", "a malformed %-escape"},
        {"https://play.google.com/a%zz", "a malformed %-escape"},
        {"https://play.google.com@evil.example/", "a host outside the game's list"},
        {"https://host@evil.example", "a host outside the game's list"},
        {"https://user:pass@play.google.com/", "a host outside the game's list"},
        {"https://play.google.com:443/", "a host outside the game's list"},
        {"https://play.google.com.evil.example/", "a host outside the game's list"},
        {"https://evil.example/store/apps/details?id=x", "a host outside the game's list"},
        {"https://PLAY.GOOGLE.COM/", "a host outside the game's list"},
        {"https://", "a host outside the game's list"},
        {"http://play.google.com/", "not an https:// address"},
        {"HTTPS://play.google.com/", "not an https:// address"},
        {"file:///etc/passwd", "not an https:// address"},
        {"mailto:someone@example.com", "not an https:// address"},
        {"javascript:alert(1)", "not an https:// address"},
        {"-https://play.google.com/", "not an https:// address"},
        {" https://play.google.com/", "not an https:// address"},
        {"https://play.google.com/a b", "a character outside the address-safe set"},
        {"https://play.google.com/a\tb", "a character outside the address-safe set"},
        {"https://play.google.com/a\nb", "a character outside the address-safe set"},
        {std::string("https://play.google.com/a\0b", 27),
         "a character outside the address-safe set"},
        {"https://play.google.com/caf\xC3\xA9", "a character outside the address-safe set"},
        {"https://play.google.com/a\\b", "a character outside the address-safe set"},
        {"https://play.google.com/\"x\"", "a character outside the address-safe set"},
        {"https://play.google.com/#frag", "a character outside the address-safe set"},
        {"https://play.google.com/../etc", "a dot path segment"},
        {"https://play.google.com/%2e%2e/x", "a dot path segment"},
        {"https://play.google.com/store/.%2E/x", "a dot path segment"},
        {"https://play.google.com/%2E", "a dot path segment"},
        {"https://play.google.com//evil.example", "an empty path segment"},
        {"https://play.google.com/?", "an empty query"},
        {"https://play.google.com/?=x", "a query part that is not key=value"},
        {"https://play.google.com/?id=a=b", "a character outside the address-safe set"},
        {"https://play.google.com/" + std::string(2100, 'a'), "longer than 2048 characters"},
    };
    for (const Hostile& c : cases) EXPECT_EQ(addressFault(c.url), c.fault) << c.url;
}

// The one entry point checks before any backend sees the address, and logs the refusal
// without quoting what was refused.
TEST(AddressCheck, OpenUrlRefusesBeforeTheBackendAndLogsOneLine) {
    HeadlessApp app;
    const ScopedInstall<Application> installed(&app);
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://play.google.com/$(reboot)\n"));
    EXPECT_TRUE(
        Application::OpenURL("https://play.google.com/store/apps/details?id=games.brainlane.app"));
    EXPECT_EQ(app.openedUrls,
              (std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=games.brainlane.app"}));
    EXPECT_TRUE(app.refusedUrls.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Application.OpenURL: refused an address: a character outside the "
                               "address-safe set"}));
}

}  // namespace
}  // namespace bl
