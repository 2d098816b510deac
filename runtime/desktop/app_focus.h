// Which window and app events mean the game went to the background or came back: a phone
// sending the app away, or the desktop window being minimised and restored.
#pragma once

#include <SDL.h>

#include <optional>

namespace bl {

// True for "now in the background", false for "back in front", nothing for other events.
std::optional<bool> applicationPauseFor(const SDL_Event& e);

}  // namespace bl
