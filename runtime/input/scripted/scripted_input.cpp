/*
 * Turns scripted gestures into raw events, each filed under the number of the poll that is to hand
 * it out. A gesture checks its arguments before queueing anything, so a refused call leaves the
 * script as it was. Due numbers count from the current poll count, not from the end of earlier
 * gestures, so calls made without a poll between them overlap in time.
 */
#include "runtime/input/scripted/scripted_input.h"

#include <cmath>

#include "platform/core/time.h"
#include "runtime/input/input_frame.h"

namespace bl {

bool ScriptedInput::fail(std::string line) {
    // Holds the latest failure; the gestures below do not clear it when they succeed.
    lastError_ = std::move(line);
    Debug::Log(lastError_);
    return false;
}

bool ScriptedInput::checkPixel(const char* fn, Vector2 p) {
    if (std::isfinite(p.x) && std::isfinite(p.y)) return true;
    return fail(std::string("ScriptedInput.") + fn + ": pixel position is not finite");
}

bool ScriptedInput::checkButton(const char* fn, int button) {
    if (InputFrame::validButton(button)) return true;
    return fail(std::string("ScriptedInput.") + fn + ": no mouse button " + std::to_string(button) +
                " (0 primary, 1 secondary, 2 middle)");
}

bool ScriptedInput::checkKey(const char* fn, KeyCode key) {
    if (InputFrame::validKey(key)) return true;
    return fail(std::string("ScriptedInput.") + fn + ": not a key code (" +
                std::to_string(static_cast<int>(key)) + ")");
}

void ScriptedInput::queue(InputEvent e, std::size_t samplesAhead) {
    // Saturates rather than wrapping round into the past.
    const std::uint64_t room = UINT64_MAX - polls_;
    // With 5 polls done, an event 3 samples ahead is due at number 8.
    pending_.emplace(samplesAhead > room ? UINT64_MAX : polls_ + samplesAhead, e);
}

bool ScriptedInput::pointerDown(Vector2 p, int button) {
    if (!checkPixel("pointerDown", p) || !checkButton("pointerDown", button)) return false;
    queue(InputEvent::pointerDown(p, button));
    return true;
}

bool ScriptedInput::pointerMove(Vector2 p) {
    if (!checkPixel("pointerMove", p)) return false;
    queue(InputEvent::pointerMove(p));
    return true;
}

bool ScriptedInput::pointerUp(Vector2 p, int button) {
    if (!checkPixel("pointerUp", p) || !checkButton("pointerUp", button)) return false;
    queue(InputEvent::pointerUp(p, button));
    return true;
}

bool ScriptedInput::tap(Vector2 p) {
    if (!checkPixel("tap", p)) return false;
    // Both events come out of one poll, so the input frame shows a press and a release edge
    // together and the button never reads as held.
    queue(InputEvent::pointerDown(p));
    queue(InputEvent::pointerUp(p));
    return true;
}

bool ScriptedInput::keyDown(KeyCode key) {
    if (!checkKey("keyDown", key)) return false;
    queue(InputEvent::keyDown(key));
    return true;
}

bool ScriptedInput::keyUp(KeyCode key) {
    if (!checkKey("keyUp", key)) return false;
    queue(InputEvent::keyUp(key));
    return true;
}

bool ScriptedInput::checkFrames(const char* fn, int frames) {
    // One frame is the least that puts the release in a later poll than the press. A negative
    // count would turn into a huge one in the callers' cast to size_t.
    if (frames >= 1) return true;
    return fail(std::string("ScriptedInput.") + fn + ": frames must be at least 1 (got " +
                std::to_string(frames) + ")");
}

bool ScriptedInput::pressKey(KeyCode key, int frames) {
    if (!checkKey("pressKey", key) || !checkFrames("pressKey", frames)) return false;
    queue(InputEvent::keyDown(key));
    queue(InputEvent::keyUp(key), static_cast<std::size_t>(frames));
    return true;
}

bool ScriptedInput::hold(Vector2 p, int frames) {
    if (!checkPixel("hold", p) || !checkFrames("hold", frames)) return false;
    queue(InputEvent::pointerDown(p));
    queue(InputEvent::pointerUp(p), static_cast<std::size_t>(frames));
    return true;
}

bool ScriptedInput::drag(Vector2 from, Vector2 to, int frames) {
    if (!checkPixel("drag", from) || !checkPixel("drag", to) || !checkFrames("drag", frames))
        return false;
    queue(InputEvent::pointerDown(from));
    for (int i = 1; i <= frames; ++i) {
        // Dragging from (0, 0) to (30, 0) in 3 frames gives moves to x = 10, 20 and 30, one poll
        // apart.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // The last step lands exactly on `to`, whatever the rounding of the steps before.
        const Vector2 p = i == frames ? to : from + (to - from) * t;
        queue(InputEvent::pointerMove(p), static_cast<std::size_t>(i));
    }
    // Shares its poll with the last move and sits at the same point, so it adds no movement of its
    // own.
    queue(InputEvent::pointerUp(to), static_cast<std::size_t>(frames));
    return true;
}

void ScriptedInput::poll(std::vector<InputEvent>& out) {
    // The upper bound takes in events due at exactly this poll and leaves later ones queued.
    auto end = pending_.upper_bound(polls_);
    for (auto it = pending_.begin(); it != end; ++it) out.push_back(it->second);
    pending_.erase(pending_.begin(), end);
    ++polls_;
}

}  // namespace bl
