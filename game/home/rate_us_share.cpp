/*
 * Builds store addresses from the application's own identifier and company name, and opens or
 * shares them on a button press. The Yes and No buttons each keep a press counter in the settings
 * store, and whichever reaches its limit first sets the shared RATE_CLICK flag. Both go through
 * countPress, so they differ only in key and limit.
 */
#include "game/home/rate_us_share.h"

#include <cstdio>

#include "game/common/keys.h"
#include "platform/android.h"
#include "platform/app.h"
#include "platform/settings.h"

namespace bl {

namespace {
constexpr const char* kStoreAddress = "https://play.google.com";
// The limits are compared with the count before the current press, so each is one less than the
// number of presses needed.
constexpr int kYesPressesToEnd = 1;  // the second Yes ends the prompts
constexpr int kNoPressesToEnd = 4;   // the fifth No does

// A query value as the store expects it: a company name may hold blanks or other characters
// that would otherwise break the address.
std::string queryValue(const std::string& raw) {
    std::string out;
    // Taken as unsigned so that a byte above 127 is not sign-extended and prints as two hex
    // digits. A blank becomes %20, and a two-byte UTF-8 letter becomes two escapes.
    for (unsigned char c : raw) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Exactly the percent sign, two digits and the terminating null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Counts one press; at the last one the prompts end and the count starts over.
void countPress(std::string_view key, int endsAt) {
    // With a limit of 4, presses one to four store 1, 2, 3 and 4; the fifth reads 4, resets the
    // counter to 0 and sets the flag.
    const int presses = Settings::GetInt(key);
    if (presses >= endsAt) {
        Settings::SetInt(key, 0);
        Settings::SetInt(keys::RATE_CLICK, 1);
    } else {
        Settings::SetInt(key, presses + 1);
    }
}
}  // namespace

std::string RateUS_Share::appDetailsAddress() {
    return std::string(kStoreAddress) +
           "/store/apps/details?id=" + queryValue(Application::identifier());
}

std::string RateUS_Share::developerAddress() {
    return std::string(kStoreAddress) +
           "/store/apps/developer?id=" + queryValue(Application::companyName());
}

std::string RateUS_Share::shareText() {
    // The language is appended with an ampersand because the details address already carries its
    // id after a question mark.
    return "Download " + Application::productName() + " from " + appDetailsAddress() + "&hl=en";
}

void RateUS_Share::shareApp() {
    Android::ShareText(shareText());
}

void RateUS_Share::User_RateUS_Click() {
    // The press counts as soon as the page is requested; nothing here learns whether a rating was
    // given.
    Application::OpenURL(appDetailsAddress());
    countPress(keys::RATE_CLICK_YES, kYesPressesToEnd);
}

void RateUS_Share::User_RateUS_Click_NO_Button() {
    countPress(keys::RATE_CLICK_NO, kNoPressesToEnd);
}

void RateUS_Share::User_MoreGame_Click() {
    Application::OpenURL(developerAddress());
}

void RateUS_Share::describe(Fields<RateUS_Share>& f) {
    f.field("GAME_NAME", &RateUS_Share::GAME_NAME)
        .field("App_URL", &RateUS_Share::App_URL)
        .field("MOREGAME_URL", &RateUS_Share::MOREGAME_URL)
        .method("User_Share_TextURL", &RateUS_Share::User_Share_TextURL)
        .method("shareApp", &RateUS_Share::shareApp)
        .method("User_RateUS_Click", &RateUS_Share::User_RateUS_Click)
        .method("User_RateUS_Click_NO_Button", &RateUS_Share::User_RateUS_Click_NO_Button)
        .method("User_MoreGame_Click", &RateUS_Share::User_MoreGame_Click);
}

}  // namespace bl
