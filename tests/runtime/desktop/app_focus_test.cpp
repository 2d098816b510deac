// The window's background and foreground events become the game's application pause.
#include "runtime/desktop/app_focus.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

TEST(AppFocus, BackgroundAndForegroundEventsMapToPauseAndResume) {
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        // Empty means the event says nothing about pausing, which differs from false, a resume.
        std::optional<bool> paused;
    };
    const Case cases[] = {
        {SDL_APP_WILLENTERBACKGROUND, 0, true},
        {SDL_APP_DIDENTERFOREGROUND, 0, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, std::nullopt},  // a desktop click elsewhere
        {SDL_MOUSEBUTTONDOWN, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        // SDL_Event is a union, so the window part is written only for window events; elsewhere it
        // would overwrite another event's fields.
        if (c.type == SDL_WINDOWEVENT) e.window.event = c.windowEvent;
        // The cast prints the Uint8 as a number instead of a character.
        EXPECT_EQ(applicationPauseFor(e), c.paused) << c.type << " " << int(c.windowEvent);
    }
}

}  // namespace
}  // namespace bl
