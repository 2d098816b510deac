// The autopilot's input beside a window's: both reach the game, the window's events first.
#include <gtest/gtest.h>

#include "pilot/player_action.h"

namespace bl {
namespace {

// A window backend that hands over its queued events once is wrapped in an AutopilotInput, and
// polling the wrapper shows the window's events ahead of the scripted ones.
struct WindowEvents final : InputBackend {
    std::vector<InputEvent> next;
    void poll(std::vector<InputEvent>& out) override {
        out.insert(out.end(), next.begin(), next.end());
        next.clear();
    }
};

TEST(AutopilotInput, PassesTheWindowsEventsThenItsOwn) {
    WindowEvents window;
    AutopilotInput input(&window);
    window.next.push_back(InputEvent::keyDown(KeyCode::Escape));
    // A delay of 0 is due on the first poll and 1 on the second, so press and release arrive
    // apart.
    input.script.queue(InputEvent::pointerDown({10, 20}), 0);
    input.script.queue(InputEvent::pointerUp({30, 20}), 1);
    std::vector<InputEvent> first, second;
    input.poll(first);
    input.poll(second);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, InputEventKind::KeyDown);
    EXPECT_EQ(first[1].kind, InputEventKind::PointerDown);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].kind, InputEventKind::PointerUp);
    EXPECT_EQ(second[0].position.x, 30.0f);

    // With no window behind it, the script alone fills the list.
    AutopilotInput alone;
    alone.script.queue(InputEvent::pointerMove({1, 1}), 0);
    std::vector<InputEvent> events;
    alone.poll(events);
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
}  // namespace bl
