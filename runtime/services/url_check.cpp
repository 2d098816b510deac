#include "runtime/services/url_check.h"

namespace bl {

bool isSafeHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.size() > 2048) return false;
    if (url.substr(0, scheme.size()) != scheme) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '`') return false;
    const std::string_view rest = url.substr(scheme.size());
    return !rest.empty() && rest.front() != '/' && rest.front() != '-' && rest.front() != '.';
}

}  // namespace bl
