// The window's input backend: SDL events turned into the engine's pointer and key events.
// The mouse and the first finger on a touch screen are both the primary pointer (a finger
// that lands while another is down is ignored until the first lifts); mouse events that SDL
// makes up from touches are dropped so a touch counts once. Positions are converted to
// drawable pixels with the origin at the bottom left. Escape and a phone's back button are
// the back key (KeyCode::Escape); the arrow keys and A / D are the left and right keys the
// game reads as lane swipes; Space is the fire key. Held-key repeats are not new presses.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/input/input_events.h"

union SDL_Event;

namespace bl {

class SdlInput final : public InputBackend {
  public:
    // The window's size in SDL's coordinates and the drawable's in pixels; they differ on
    // high-density screens.
    void setSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Queues what `event` means for the game; false when it means nothing to it.
    bool handle(const SDL_Event& event);
    void poll(std::vector<InputEvent>& out) override;

  private:
    Vector2 fromWindow(float x, float y) const;
    Vector2 fromTouch(float nx, float ny) const;

    std::vector<InputEvent> queued_;
    int windowW_ = 1, windowH_ = 1, pixelW_ = 1, pixelH_ = 1;
    bool fingerDown_ = false;
    std::int64_t finger_ = 0;
    std::array<int, kKeyCodeCount> keysHeld_{};  // SDL keys down per game key
};

}  // namespace bl
