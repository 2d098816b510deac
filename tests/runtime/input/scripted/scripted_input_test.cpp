// The scripted backend: which sample point each queued event reaches, and refusals that queue
// nothing.
#include "runtime/input/scripted/scripted_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace bl {
namespace {

using Batch = std::vector<InputEvent>;

// Polls once per sample into a batch of its own, so index i of the result is the i-th sample
// counted from this call.
std::vector<Batch> drain(ScriptedInput& s, int samples) {
    std::vector<Batch> out(static_cast<std::size_t>(samples));
    for (auto& b : out) s.poll(b);
    return out;
}

// Spells a batch as letters in delivery order, capitals for the pointer and small letters for
// keys: "MU" is a move followed by a release in the same sample.
std::string kinds(const Batch& b) {
    std::string out;
    for (const auto& e : b) {
        switch (e.kind) {
            case InputEventKind::PointerDown:
                out += "D";
                break;
            case InputEventKind::PointerMove:
                out += "M";
                break;
            case InputEventKind::PointerUp:
                out += "U";
                break;
            case InputEventKind::KeyDown:
                out += "k";
                break;
            case InputEventKind::KeyUp:
                out += "u";
                break;
        }
    }
    return out;
}

TEST(ScriptedInput, DragMovesInEqualStepsAndReleasesOnTheTarget) {
    ScriptedInput s;
    // Three frames of dragging span four samples: the press in sample 0, then moves in samples 1
    // to 3, with the release joining the last move.
    ASSERT_TRUE(s.drag({0, 0}, {30, -3}, 3));
    const auto b = drain(s, 5);
    EXPECT_EQ(kinds(b[0]), "D");
    EXPECT_EQ(kinds(b[1]), "M");
    EXPECT_EQ(kinds(b[2]), "M");
    EXPECT_EQ(kinds(b[3]), "MU");
    EXPECT_TRUE(b[4].empty());
    // The step is the whole way divided by the frames: 30 / 3 = 10 pixels, so x reads 10, 20 and
    // then 30.
    EXPECT_FLOAT_EQ(b[1][0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(b[2][0].position.x, 20.0f);
    // Compared exactly, unlike the steps between, because the drag has to end on the requested
    // pixel without rounding error.
    EXPECT_EQ(b[3][0].position, (Vector2{30, -3}));
    EXPECT_EQ(b[3][1].position, (Vector2{30, -3}));
    EXPECT_TRUE(s.idle());
}

TEST(ScriptedInput, HoldsAndKeyPressesReleaseAfterTheirFrames) {
    ScriptedInput s;
    // Both calls count from the same next sample, so the press and the key share sample 0 in call
    // order, "Dk".
    ASSERT_TRUE(s.hold({7, 8}, 120));
    ASSERT_TRUE(s.pressKey(KeyCode::Escape));
    // A hold of 120 frames releases in sample 120, counted from 0, so 121 samples are needed to
    // see it.
    const auto b = drain(s, 121);
    EXPECT_EQ(kinds(b[0]), "Dk");
    EXPECT_EQ(kinds(b[1]), "u");
    for (int i = 2; i < 120; ++i) EXPECT_TRUE(b[static_cast<std::size_t>(i)].empty()) << i;
    EXPECT_EQ(kinds(b[120]), "U");
}

TEST(ScriptedInput, QueueCountsFromTheNextSampleWhateverHasBeenPolled) {
    ScriptedInput s;
    drain(s, 4);  // samples already taken do not shift later queues
    s.queue(InputEvent::keyDown(KeyCode::Space), 2);
    // Queued after the key but due sooner: it has no offset and lands in sample 0, while the key
    // waits for sample 2.
    s.pointerMove({1, 1});
    const auto b = drain(s, 3);
    EXPECT_EQ(kinds(b[0]), "M");
    EXPECT_TRUE(b[1].empty());
    EXPECT_EQ(kinds(b[2]), "k");
}

TEST(ScriptedInput, BadArgumentsAreRefusedInOneLineAndQueueNothing) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::function<bool(ScriptedInput&)> call;
        const char* error;
    };
    const Case cases[] = {
        {"nan pixel",
         [&](ScriptedInput& s) {
             return s.pointerDown({nan, 0});
         },
         "ScriptedInput.pointerDown: pixel position is not finite"},
        {"button 3",
         [](ScriptedInput& s) {
             return s.pointerUp({0, 0}, 3);
         },
         "ScriptedInput.pointerUp: no mouse button 3 (0 primary, 1 secondary, 2 middle)"},
        {"no key", [](ScriptedInput& s) { return s.keyDown(KeyCode::None); },
         "ScriptedInput.keyDown: not a key code (0)"},
        {"zero-frame drag",
         [](ScriptedInput& s) {
             return s.drag({0, 0}, {1, 1}, 0);
         },
         "ScriptedInput.drag: frames must be at least 1 (got 0)"},
        {"infinite drag end",
         [](ScriptedInput& s) {
             // Only the end point is bad here, so the drag has to check both ends before it queues
             // its press.
             return s.drag({0, 0}, {INFINITY, 1}, 2);
         },
         "ScriptedInput.drag: pixel position is not finite"},
        {"negative hold",
         [](ScriptedInput& s) {
             return s.hold({0, 0}, -5);
         },
         "ScriptedInput.hold: frames must be at least 1 (got -5)"},
        {"zero-frame key", [](ScriptedInput& s) { return s.pressKey(KeyCode::Escape, 0); },
         "ScriptedInput.pressKey: frames must be at least 1 (got 0)"},
    };
    // A fresh backend for each case, so the error and the empty queue come from this call alone.
    for (const auto& c : cases) {
        ScriptedInput s;
        EXPECT_FALSE(c.call(s)) << c.what;
        EXPECT_EQ(s.lastError(), c.error) << c.what;
        // Matters most for drag and hold: a press queued before the refusal would leave the
        // pointer down with no release to follow.
        EXPECT_TRUE(s.idle()) << c.what;
    }
}

}  // namespace
}  // namespace bl
