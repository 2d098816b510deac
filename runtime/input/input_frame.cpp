// The frame state and the Input statics that read it.
#include "runtime/input/input_frame.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "runtime/core/world.h"

namespace bl {

namespace {
// Borrowed, not owned: whoever installs a frame has to replace or clear it before that frame is
// destroyed.
const InputFrame* g_frame = nullptr;

// With no world this gives 0, the same number InputSystem::sampleInput stamps in that case, so the
// two still match.
std::uint64_t runningFrame() {
    World* w = World::current();
    return w ? w->frameCount() : 0;
}

// Bad arguments come from game code every frame; one line per fault is enough.
void reportOnce(const std::string& line) {
    // Kept for the life of the process. The offending number or name is part of the line, so
    // buttons 7 and 8 passed to one function log once each.
    static std::vector<std::string> reported;
    for (const auto& r : reported)
        if (r == line) return;
    reported.push_back(line);
    Debug::Log(line);
}

bool checkButton(const char* fn, int button) {
    if (InputFrame::validButton(button)) return true;
    reportOnce(std::string("Input.") + fn + ": no mouse button " + std::to_string(button) +
               " (0 primary, 1 secondary, 2 middle)");
    return false;
}

bool checkKey(const char* fn, KeyCode key) {
    if (InputFrame::validKey(key)) return true;
    reportOnce(std::string("Input.") + fn + ": not a key code (" +
               std::to_string(static_cast<int>(key)) + ")");
    return false;
}

// The frame's edges, or null when they are stale or there is no input system.
const InputFrame* currentFrame() {
    return g_frame && g_frame->current(runningFrame()) ? g_frame : nullptr;
}
}  // namespace

// Only what belongs to a single frame is cleared. Held flags, the pointer position and the press
// positions carry over, since apply needs the old held state to tell a real edge from a repeat.
void InputFrame::begin(std::uint64_t frame) {
    frame_ = frame;
    sampled_ = true;
    movement_ = {};
    pressed_.fill(false);
    released_.fill(false);
    keyPressed_.fill(false);
    keyReleased_.fill(false);
}

void InputFrame::moveTo(Vector2 p, bool counts) {
    // A non-finite position is dropped whole, because one NaN would spoil every later difference.
    // The button part of the same event still takes effect, at the last good position.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // Has to run before position_ is overwritten. Steps add up within a frame: from (10, 10),
    // moves to (14, 10) and then (14, 16) give a movement of (4, 6).
    if (counts) movement_ = movement_ + (p - position_);
    position_ = p;
}

void InputFrame::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::PointerMove:
            moveTo(e.position, true);
            break;
        case InputEventKind::PointerDown:
            if (!validButton(e.button)) return;
            moveTo(e.position, false);
            // A second down without an up between them changes neither the edge nor the press
            // position, though the pointer has already moved.
            if (!held_[e.button]) {
                held_[e.button] = true;
                pressed_[e.button] = true;
                pressPosition_[e.button] = position_;
            }
            break;
        case InputEventKind::PointerUp:
            if (!validButton(e.button)) return;
            moveTo(e.position, true);
            // An up for a button that is not held makes no edge. The pressed flag is left alone,
            // so a down and up in one sample show both edges while held reads false.
            if (held_[e.button]) {
                held_[e.button] = false;
                released_[e.button] = true;
            }
            break;
        case InputEventKind::KeyDown:
            if (!validKey(e.key)) return;
            // Auto-repeat while held is not a new press.
            if (!keyHeld_[index(e.key)]) keyPressed_[index(e.key)] = true;
            // Set after the test above, which needs the state from before this event.
            keyHeld_[index(e.key)] = true;
            break;
        case InputEventKind::KeyUp:
            if (!validKey(e.key) || !keyHeld_[index(e.key)]) return;
            keyHeld_[index(e.key)] = false;
            keyReleased_[index(e.key)] = true;
            break;
    }
}

void installInputFrame(const InputFrame* frame) {
    g_frame = frame;
}
const InputFrame* installedInputFrame() {
    return g_frame;
}

bool Input::GetMouseButtonDown(int button) {
    if (!checkButton("GetMouseButtonDown", button)) return false;
    const InputFrame* f = currentFrame();
    return f && f->pressed(button);
}

bool Input::GetMouseButtonUp(int button) {
    if (!checkButton("GetMouseButtonUp", button)) return false;
    const InputFrame* f = currentFrame();
    return f && f->released(button);
}

bool Input::GetMouseButton(int button) {
    if (!checkButton("GetMouseButton", button)) return false;
    // Held is a state, so the frame number is not compared and FixedUpdate can read it before the
    // next sample.
    return g_frame && g_frame->held(button);
}

Vector3 Input::mousePosition() {
    if (!g_frame) return Vector3::zero();
    const Vector2 p = g_frame->position();
    return {p.x, p.y, 0.0f};
}

float Input::GetAxis(std::string_view axisName) {
    const bool x = axisName == "Mouse X";
    if (!x && axisName != "Mouse Y") {
        reportOnce("Input.GetAxis: unknown axis \"" + std::string(axisName) +
                   "\" (known: \"Mouse X\", \"Mouse Y\")");
        return 0.0f;
    }
    const InputFrame* f = currentFrame();
    if (!f) return 0.0f;
    // Scales pixels to axis units: a movement of 30 pixels reads as 3.
    return (x ? f->movement().x : f->movement().y) * 0.1f;
}

bool Input::GetKeyDown(KeyCode key) {
    if (!checkKey("GetKeyDown", key)) return false;
    const InputFrame* f = currentFrame();
    return f && f->keyPressed(key);
}

bool Input::GetKeyUp(KeyCode key) {
    if (!checkKey("GetKeyUp", key)) return false;
    const InputFrame* f = currentFrame();
    return f && f->keyReleased(key);
}

bool Input::GetKey(KeyCode key) {
    if (!checkKey("GetKey", key)) return false;
    return g_frame && g_frame->keyHeld(key);
}

}  // namespace bl
