#include "runtime/services/headless_app.h"

#include "runtime/services/url_check.h"

namespace bl {

bool HeadlessApp::openURL(std::string_view url) {
    if (!isSafeHttpsUrl(url)) {
        refusedUrls.emplace_back(url);
        return false;
    }
    openedUrls.emplace_back(url);
    return true;
}

}  // namespace bl
