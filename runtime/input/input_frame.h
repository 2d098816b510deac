// The input state of one frame, as the Input statics read it. The input system rebuilds it at
// each sample point from the backend's events.
//
// Design note. Pressed/released edges and the pointer movement belong to the frame that
// sampled them: the frame number is stamped at the sample and the readers compare it with the
// running frame, so FixedUpdate of the next frame (which runs before that frame's sample)
// already reads them as false and zero. Held buttons, held keys and the position are states
// and read the same at any time. A press moves the pointer without counting as movement (a
// finger lands; it did not travel), while moves and releases count.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input.h"
#include "runtime/input/input_events.h"

namespace bl {

class InputFrame {
  public:
    // Starts the sample of frame `frame`: edges and movement are cleared.
    void begin(std::uint64_t frame);
    // Applies one event; events that name no known button or key are ignored.
    void apply(const InputEvent& e);

    bool current(std::uint64_t runningFrame) const { return sampled_ && frame_ == runningFrame; }
    bool held(int button) const { return validButton(button) && held_[button]; }
    bool pressed(int button) const { return validButton(button) && pressed_[button]; }
    bool released(int button) const { return validButton(button) && released_[button]; }
    Vector2 position() const { return position_; }
    Vector2 movement() const { return movement_; }
    // Where the button last went down.
    Vector2 pressPosition(int button) const {
        return validButton(button) ? pressPosition_[button] : Vector2{};
    }
    bool keyHeld(KeyCode k) const { return validKey(k) && keyHeld_[index(k)]; }
    bool keyPressed(KeyCode k) const { return validKey(k) && keyPressed_[index(k)]; }
    bool keyReleased(KeyCode k) const { return validKey(k) && keyReleased_[index(k)]; }

    static bool validButton(int b) { return b >= 0 && b < kPointerButtonCount; }
    static bool validKey(KeyCode k) {
        return k != KeyCode::None && static_cast<int>(k) < kKeyCodeCount;
    }

  private:
    static std::size_t index(KeyCode k) { return static_cast<std::size_t>(k); }
    void moveTo(Vector2 p, bool counts);

    std::uint64_t frame_ = 0;
    bool sampled_ = false;
    Vector2 position_, movement_;
    std::array<bool, kPointerButtonCount> held_{}, pressed_{}, released_{};
    std::array<Vector2, kPointerButtonCount> pressPosition_{};
    std::array<bool, kKeyCodeCount> keyHeld_{}, keyPressed_{}, keyReleased_{};
};

// The frame the Input statics read; null (everything reads as idle) when no input system
// runs. The input system installs its own for its lifetime.
void installInputFrame(const InputFrame* frame);
const InputFrame* installedInputFrame();

}  // namespace bl
