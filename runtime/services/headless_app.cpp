/*
 * Files each requested address under opened or refused by an https check; both lists add to one
 * drop count.
 */
#include "runtime/services/headless_app.h"

#include "runtime/services/recent_log.h"
#include "runtime/services/url_check.h"

namespace bl {

bool HeadlessApp::openURL(std::string_view url) {
    if (!isSafeHttpsUrl(url)) {
        keepRecent(refusedUrls, std::string(url), urlsDropped);
        return false;
    }
    keepRecent(openedUrls, std::string(url), urlsDropped);
    return true;
}

}  // namespace bl
