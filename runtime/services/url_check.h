// The one test an address passes before anything outside the game is asked to open it.
#pragma once

#include <array>
#include <string_view>

namespace bl {

// The only hosts the game sends a player to: its store pages.
inline constexpr std::array<std::string_view, 1> kAddressHosts = {"play.google.com"};

// Empty when `url` may be opened, else why not (a short phrase that never quotes the address,
// which may hold anything). Accepted: "https://" + a host of kAddressHosts, then an optional
// path of "/segment"s and an optional query of key=value pairs joined by single '&', where
// segments, keys and values hold only letters, digits, "-._~" and %XX escapes of printable
// characters. No user-info, port, fragment, blank, quote or shell character gets through.
std::string_view addressFault(std::string_view url);

inline bool isSafeHttpsUrl(std::string_view url) {
    return addressFault(url).empty();
}

}  // namespace bl
