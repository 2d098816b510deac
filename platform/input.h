// What the game reads of the player's hands: the pointer (mouse, or a phone's first touch),
// its movement as an axis, and keys such as the back key. Everything here is the state taken
// at this frame's input sample point; nothing changes while the frame runs.
#pragma once

#include <string_view>

#include "platform/math.h"

namespace bl {

// The keys a front end reports. Escape stands for the phone's back button as well.
enum class KeyCode : unsigned char {
    None,
    Escape,
    Return,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
};
inline constexpr int kKeyCodeCount = 8;

class Input {
  public:
    // Button 0 is the primary pointer (the left mouse button, or a touch); 1 and 2 are the
    // right and middle mouse buttons. Pressed and released read true only in the frame they
    // happened, from that frame's input sample until the next frame begins.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    // Pixels with the origin at the bottom left of the screen; z is always 0.
    static Vector3 mousePosition();
    // "Mouse X" and "Mouse Y": the pointer's movement during this frame in pixels × 0.1.
    static float GetAxis(std::string_view axisName);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);
};

}  // namespace bl
