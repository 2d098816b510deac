/*
 * Each request goes to the wrapped backend first, then its outcome is put in the notice, where a
 * newer message replaces the older one.
 */
#include "runtime/desktop/window_services.h"

#include <SDL.h>

#include <cctype>

namespace bl {

namespace {
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

void WindowAndroid::showToast(std::string_view message, ToastLength length) {
    inner_.showToast(message, length);
    notice_.show(upper(message));
}

void WindowAndroid::shareText(std::string_view text) {
    inner_.shareText(text);
    // A string_view need not end in a zero byte, which the SDL call relies on, hence the copy.
    const std::string copy(text);
    notice_.show(SDL_SetClipboardText(copy.c_str()) == 0 ? kSharedNotice : kShareFailedNotice);
}

bool WindowApp::openURL(std::string_view url) {
    if (!inner_.openURL(url)) return false;
    const std::string copy(url);
    const bool opened = SDL_OpenURL(copy.c_str()) == 0;
    notice_.show(opened ? kOpenedNotice : kNoBrowserNotice);
    return opened;
}

}  // namespace bl
