// What behaviours read through the Input statics across frames: edges only in their frame,
// held states between, movement as the pointer axis, keys, and idle reads with no system.
#include <gtest/gtest.h>

#include <memory>

#include "platform/input.h"
#include "runtime/core/world.h"
#include "runtime/input/input_system.h"
#include "runtime/input/scripted/headless_input.h"
#include "runtime/input/scripted/scripted_input.h"

namespace bl {
namespace {

// What Input said to a behaviour in each of its callbacks of the last frame.
struct Seen {
    bool down = false, up = false, held = false;
    // fixedRan tells a fixed step that saw no press from a frame that had no fixed step at all;
    // without it a false fixedDown would prove nothing.
    bool fixedDown = false, fixedRan = false;
    float axisX = 0, axisY = 0;
    Vector3 position;
    bool backDown = false, backUp = false, backHeld = false;
};

class InputReader : public Behaviour {
  public:
    Seen seen;
    void FixedUpdate() override {
        seen.fixedRan = true;
        seen.fixedDown = Input::GetMouseButtonDown(0);
    }
    void Update() override {
        seen.down = Input::GetMouseButtonDown(0);
        seen.up = Input::GetMouseButtonUp(0);
        seen.held = Input::GetMouseButton(0);
        seen.axisX = Input::GetAxis("Mouse X");
        seen.axisY = Input::GetAxis("Mouse Y");
        seen.position = Input::mousePosition();
        seen.backDown = Input::GetKeyDown(KeyCode::Escape);
        seen.backUp = Input::GetKeyUp(KeyCode::Escape);
        seen.backHeld = Input::GetKey(KeyCode::Escape);
    }
};

// The members depend on their order: the rig is built on the world, script refers into the rig,
// and the reader is created in the world. Destruction runs backwards, so the rig goes before the
// world it uses.
struct InputWorld : ::testing::Test {
    World world;
    HeadlessInput rig{world};
    ScriptedInput& script = rig.script;
    InputReader* reader = &world.createObject("reader").addComponent<InputReader>();
    // 0.02 s frames, so every frame has exactly one fixed step.
    const Seen& frame() {
        // Cleared first so that a callback that doesn't run leaves idle values and not those of
        // the frame before.
        reader->seen = {};
        world.step(0.02f);
        // Refers to the reader's own record, which the next frame() overwrites. Tests that compare
        // frames therefore keep a copy.
        return reader->seen;
    }
};

TEST_F(InputWorld, PressAndReleaseReadTrueOnlyInTheirFrame) {
    frame();
    // Scripted events wait for the next step's sample, so each group of calls before a frame()
    // belongs to that one frame.
    script.pointerDown({100, 200});
    const Seen pressFrame = frame();
    EXPECT_TRUE(pressFrame.down);
    EXPECT_TRUE(pressFrame.held);
    EXPECT_FALSE(pressFrame.up);
    EXPECT_EQ(pressFrame.position, (Vector3{100, 200, 0}));

    const Seen heldFrame = frame();
    // The edge must already be gone when this fixed step runs, although the frame's new sample
    // comes later. Clearing it only while sampling would let FixedUpdate see the old press a
    // second time.
    EXPECT_TRUE(heldFrame.fixedRan);
    EXPECT_FALSE(heldFrame.fixedDown) << "the next frame's fixed step comes before its sample";
    EXPECT_FALSE(heldFrame.down);
    EXPECT_TRUE(heldFrame.held);

    script.pointerUp({100, 200});
    const Seen releaseFrame = frame();
    EXPECT_TRUE(releaseFrame.up);
    EXPECT_FALSE(releaseFrame.held);
    EXPECT_FALSE(releaseFrame.down);

    const Seen after = frame();
    EXPECT_FALSE(after.up);
    EXPECT_FALSE(after.held);
    EXPECT_EQ(after.position, (Vector3{100, 200, 0})) << "the pointer stays where it was left";
}

// Both edges have to survive although the button is up again at the sample. Comparing only the
// held state before and after would miss the tap.
TEST_F(InputWorld, TapWithinOneSampleReadsDownAndUpTogether) {
    script.tap({5, 6});
    const Seen s = frame();
    EXPECT_TRUE(s.down);
    EXPECT_TRUE(s.up);
    EXPECT_FALSE(s.held);
}

TEST_F(InputWorld, AxisIsThisFramesMovementTimesOneTenth) {
    // Sets the starting point. The frame after it uses up this movement, so the press at the same
    // place begins from zero.
    script.pointerMove({10, 10});
    frame();
    script.pointerDown({10, 10});
    EXPECT_EQ(frame().axisX, 0.0f) << "a finger landing has not travelled";
    script.pointerMove({40, 0});
    script.pointerMove({70, 30});  // two moves in one frame add up
    // From (10, 10) through (40, 0) to (70, 30) the moves are (30, -10) and (30, 30). They add up
    // to (60, 20), which times 0.1 reads as 6 and 2.
    const Seen moved = frame();
    EXPECT_FLOAT_EQ(moved.axisX, 6.0f);
    EXPECT_FLOAT_EQ(moved.axisY, 2.0f);
    const Seen still = frame();
    EXPECT_EQ(still.axisX, 0.0f);
    EXPECT_EQ(still.axisY, 0.0f);
    // The pointer was left at x = 70, so releasing at 60 is a move of -10 and reads as -1.
    script.pointerUp({60, 30});
    EXPECT_FLOAT_EQ(frame().axisX, -1.0f) << "the move into a release counts";
}

TEST_F(InputWorld, BackKeyIsEscapeWithEdgesAndHeldState) {
    script.keyDown(KeyCode::Escape);
    const Seen down = frame();
    EXPECT_TRUE(down.backDown);
    EXPECT_TRUE(down.backHeld);
    // A second key down without a key up between them must not make a new down edge, only keep the
    // key held.
    script.keyDown(KeyCode::Escape);  // auto-repeat while held
    const Seen repeat = frame();
    EXPECT_FALSE(repeat.backDown);
    EXPECT_TRUE(repeat.backHeld);
    script.keyUp(KeyCode::Escape);
    const Seen up = frame();
    EXPECT_TRUE(up.backUp);
    EXPECT_FALSE(up.backHeld);
    EXPECT_FALSE(frame().backUp);
}

TEST_F(InputWorld, UnknownArgumentsReadIdleEvenWhilePressed) {
    // The pointer is really down here, so the idle answers below come from the unknown arguments
    // and not from a lack of input.
    script.pointerDown({1, 1});
    frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(3));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "only the primary button went down";
}

TEST(InputWithoutSystem, EverythingReadsIdle) {
    World world;
    // Checks that no earlier test left a system installed, since the statics are shared by the
    // whole process.
    ASSERT_EQ(installedInputFrame(), nullptr);
    world.step(0.02f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3::zero());
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST(InputWithoutSystem, StaticsFollowTheNewestLiveSystemWhateverOrderTheyDie) {
    World world;
    ScriptedInput script;
    // Constructing a system is enough to install its frame; it needs neither a backend nor a world
    // for that.
    auto first = std::make_unique<InputSystem>();
    auto second = std::make_unique<InputSystem>();
    first->setBackend(&script);
    EXPECT_EQ(installedInputFrame(), &second->frame());
    // When the newest system dies the statics fall back to the one before it and don't go idle
    // while another still lives.
    second.reset();
    EXPECT_EQ(installedInputFrame(), &first->frame());
    world.addSystem(first.get());
    script.pointerDown({3, 4});
    world.step(0.02f);
    // Read after the step has returned, so a press edge lasts beyond its own step and is dropped
    // in the next one, before the fixed updates.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The world was given a plain pointer while the unique_ptr owns the system, so it must be
    // removed before first.reset() below destroys it.
    world.removeSystem(first.get());

    auto a = std::make_unique<InputSystem>();
    auto b = std::make_unique<InputSystem>();
    first.reset();
    a.reset();  // the older ones die first: the statics must not point at either
    EXPECT_EQ(installedInputFrame(), &b->frame());
    // With the last system gone there is nothing to fall back to, and the statics must read idle,
    // not from a dead frame.
    b.reset();
    EXPECT_EQ(installedInputFrame(), nullptr);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace bl
