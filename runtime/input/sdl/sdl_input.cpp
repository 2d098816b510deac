/*
 * Translates SDL events into engine input events and holds them until the next poll. handle()
 * appends to queued_ in arrival order, and poll() hands the whole queue over and empties it.
 * Mouse, finger and key events share that one queue, so their relative order survives. Positions
 * are scaled with the sizes from setSizes() at the moment an event is handled, so a later resize
 * does not move events already queued.
 */
#include "runtime/input/sdl/sdl_input.h"

#include <SDL.h>

namespace bl {

namespace {

// Matches keycodes, not scancodes, so A and D are the keys that type those letters in the current
// layout. None makes handle() drop the event.
KeyCode keyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
        case SDLK_a:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
        case SDLK_d:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one; here right is 1 and middle 2.
int buttonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void SdlInput::setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // A pair is taken only when both numbers are positive, so a zero size keeps the last usable
    // one and fromWindow() never divides by zero.
    if (windowWidth > 0 && windowHeight > 0) windowW_ = windowWidth, windowH_ = windowHeight;
    if (pixelWidth > 0 && pixelHeight > 0) pixelW_ = pixelWidth, pixelH_ = pixelHeight;
}

Vector2 SdlInput::fromWindow(float x, float y) const {
    const float sx = static_cast<float>(pixelW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(pixelH_) / static_cast<float>(windowH_);
    // SDL's y grows downwards, hence the subtraction: with a 400x300 window and an 800x600
    // drawable, (100, 50) becomes (200, 500).
    return {x * sx, static_cast<float>(pixelH_) - y * sy};
}

Vector2 SdlInput::fromTouch(float nx, float ny) const {
    // Touch positions arrive as fractions of the window, so the window's size plays no part.
    return {nx * static_cast<float>(pixelW_), (1.0f - ny) * static_cast<float>(pixelH_)};
}

bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            const int b = buttonOf(e.button.button);
            if (b < 0) return false;
            const Vector2 p =
                fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            queued_.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::pointerDown(p, b)
                                                            : InputEvent::pointerUp(p, b));
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            queued_.push_back(InputEvent::pointerMove(
                fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            return true;
        case SDL_FINGERDOWN:
            if (fingerDown_) return false;
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            queued_.push_back(InputEvent::pointerDown(fromTouch(e.tfinger.x, e.tfinger.y)));
            return true;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
            queued_.push_back(InputEvent::pointerMove(fromTouch(e.tfinger.x, e.tfinger.y)));
            return true;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
            fingerDown_ = false;
            queued_.push_back(InputEvent::pointerUp(fromTouch(e.tfinger.x, e.tfinger.y)));
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats must go before the counting below, or a held key would raise its count with
            // no matching release.
            if (e.key.repeat) return false;
            const KeyCode k = keyOf(e.key.keysym.sym);
            if (k == KeyCode::None) return false;
            // Two keys stand for one game key (A and the left arrow): it is held while either
            // is, and goes down and up once.
            int& held = keysHeld_[static_cast<std::size_t>(k)];
            if (e.type == SDL_KEYDOWN) {
                // A then the left arrow: the count goes 1, 2 and only the first queues a press;
                // releasing both goes 1, 0 and only the last queues a release.
                if (held++ > 0) return false;
                queued_.push_back(InputEvent::keyDown(k));
            } else {
                if (held == 0 || --held > 0) return false;  // an up whose down came before focus
                queued_.push_back(InputEvent::keyUp(k));
            }
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

}  // namespace bl
