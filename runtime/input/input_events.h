// Raw input as a front end reports it: pointer and key events in the order they happened, and
// the backend interface the input system drains once per frame at the sample point.
#pragma once

#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace bl {

enum class InputEventKind : unsigned char { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

inline constexpr int kPointerButtonCount = 3;

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    Vector2 position;             // pixels, origin bottom left; pointer events only
    int button = 0;               // 0 primary, 1 secondary, 2 middle; down and up only
    KeyCode key = KeyCode::None;  // key events only

    static InputEvent pointerDown(Vector2 p, int button = 0) {
        return {InputEventKind::PointerDown, p, button, KeyCode::None};
    }
    static InputEvent pointerMove(Vector2 p) {
        return {InputEventKind::PointerMove, p, 0, KeyCode::None};
    }
    static InputEvent pointerUp(Vector2 p, int button = 0) {
        return {InputEventKind::PointerUp, p, button, KeyCode::None};
    }
    static InputEvent keyDown(KeyCode k) { return {InputEventKind::KeyDown, {}, 0, k}; }
    static InputEvent keyUp(KeyCode k) { return {InputEventKind::KeyUp, {}, 0, k}; }
};

class InputBackend {
  public:
    virtual ~InputBackend() = default;
    // Appends, in the order they happened, the events since the previous call.
    virtual void poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace bl
