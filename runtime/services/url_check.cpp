/*
 * Checks an address from left to right and stops at the first fault: length, scheme, host, path
 * segments, then query pairs. Path and query text goes through one character filter, which hands
 * its reason back through a reference. Nothing is decoded or rewritten, and no state is kept
 * between calls. The reasons are string literals, so the returned view stays valid after the call.
 */
#include "runtime/services/url_check.h"

#include <algorithm>
#include <string>

namespace bl {

namespace {
constexpr std::size_t kMaxLength = 2048;

bool unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Letters, digits, "-._~" and escapes of printable ASCII; `fault` says what broke it.
bool plainPart(std::string_view part, std::string_view& fault) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (unreserved(c)) continue;
        if (c != '%') {
            fault = "a character outside the address-safe set";
            return false;
        }
        // Both digits must lie inside this part, so "%4" at its end is refused before anything
        // past it is read.
        if (i + 2 >= part.size() || hexValue(part[i + 1]) < 0 || hexValue(part[i + 2]) < 0) {
            fault = "a malformed %-escape";
            return false;
        }
        const int byte = hexValue(part[i + 1]) * 16 + hexValue(part[i + 2]);
        // "%41" gives 4 * 16 + 1 = 65, an 'A', and passes; "%0A" gives 10 and is refused.
        if (byte < 0x20 || byte >= 0x7F) {
            fault = "an escaped control or non-ASCII byte";
            return false;
        }
        i += 2;
    }
    return true;
}
// "." or "..", written plainly or with its dots escaped ("%2e"): a server reads both alike.
bool isDotSegment(std::string_view segment) {
    std::string plain;
    // Stops once three dots are collected: "..." is then an ordinary name, not a dot segment.
    for (std::size_t i = 0; i < segment.size() && plain.size() <= 2; ++i) {
        if (segment[i] == '.') {
            plain += '.';
        } else if (segment[i] == '%' && i + 2 < segment.size() && segment[i + 1] == '2' &&
                   (segment[i + 2] == 'e' || segment[i + 2] == 'E')) {
            plain += '.';
            i += 2;
        } else {
            return false;
        }
    }
    return plain == "." || plain == "..";
}
}  // namespace

std::string_view addressFault(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() > kMaxLength) return "longer than 2048 characters";
    if (url.substr(0, scheme.size()) != scheme) return "not an https:// address";
    std::string_view rest = url.substr(scheme.size());
    // With neither '/' nor '?', the host is all that remains. User-info or a port stays part of it
    // and so fails the exact, case-sensitive match below.
    const std::size_t hostEnd = std::min(rest.find_first_of("/?"), rest.size());
    const std::string_view host = rest.substr(0, hostEnd);
    if (std::find(kAddressHosts.begin(), kAddressHosts.end(), host) == kAddressHosts.end())
        return "a host outside the game's list";
    rest = rest.substr(hostEnd);

    std::string_view fault;
    const std::size_t queryAt = std::min(rest.find('?'), rest.size());
    std::string_view path = rest.substr(0, queryAt);
    while (!path.empty()) {
        // path is "/segment/segment..."; each segment is plain and not "." or "..".
        const std::size_t next = std::min(path.find('/', 1), path.size());
        const std::string_view segment = path.substr(1, next - 1);
        // Only an empty segment with more path after it is refused, so "/" and "/a/" pass while
        // "/a//b" does not.
        if (segment.empty() && next < path.size()) return "an empty path segment";
        if (isDotSegment(segment)) return "a dot path segment";
        if (!plainPart(segment, fault)) return fault;
        path = path.substr(next);
    }
    if (queryAt == rest.size()) return {};
    std::string_view query = rest.substr(queryAt + 1);
    if (query.empty()) return "an empty query";
    for (;;) {
        const std::size_t amp = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, amp);
        const std::size_t eq = pair.find('=');
        // The key must not be empty but the value may be: "a=" passes. A second '=' lands in the
        // value, where plainPart refuses it.
        if (eq == std::string_view::npos || eq == 0) return "a query part that is not key=value";
        if (!plainPart(pair.substr(0, eq), fault) || !plainPart(pair.substr(eq + 1), fault))
            return fault;
        if (amp == query.size()) return {};
        // After a trailing '&' the query is empty, so the next turn finds no '=' and refuses it.
        query = query.substr(amp + 1);
    }
}

}  // namespace bl
