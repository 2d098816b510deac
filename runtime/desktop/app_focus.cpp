/*
 * Maps a single SDL event to pause, resume or no change, keeping no state, so a caller must test
 * for a value before reading the bool.
 */
#include "runtime/desktop/app_focus.h"

namespace bl {

std::optional<bool> applicationPauseFor(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND:
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) return true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) return false;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace bl
