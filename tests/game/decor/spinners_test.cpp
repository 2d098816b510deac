// Spinners turn a fixed number of degrees per frame about their axis, only at normal speed.
#include "game/decor/spinners.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/time.h"
#include "tests/support/game_world.h"

namespace bl::test {
namespace {

using Make = std::function<Spinner&(GameObject&)>;
// Hides the concrete spinner type behind one signature, so that a single table can mix all three
// axes. The result is the component as its base, which is where the direction flags are set.
template <class T>
Make make() {
    return [](GameObject& o) -> Spinner& { return o.addComponent<T>(); };
}

// Compares orientations instead of Euler angles, so a turn of 240 needs no care about how the
// angle is wrapped. Adding start and turn is valid because each case keeps both on the same single
// axis.
float turnedFrom(const Transform& t, Vector3 startDeg, Vector3 expectedTurnDeg) {
    return Quaternion::Angle(t.localRotation(), Quaternion::Euler(startDeg + expectedTurnDeg));
}

TEST(Spinners, TurnTheirValueInDegreesEachFrameAboutTheirOwnAxis) {
    struct Case {
        const char* name;
        Make spinner;
        bool left, right;
        int fps, frames;
        Vector3 start, turn;
    };
    // The default steps are 4 degrees a frame for Z and 5 for X and Y: 60 * 4 = 240, 4 * 5 = 20, 6
    // * 5 = 30. At 30 fps the same second gives only 120, as the turn counts frames and not time.
    // With both flags set, Left wins.
    const Case cases[] = {
        {"Z at 60 fps, one second", make<Rotate_OBJ_Z>(), true, false, 60, 60, {}, {0, 0, 240}},
        {"Z at 30 fps, one second", make<Rotate_OBJ_Z>(), true, false, 30, 30, {}, {0, 0, 120}},
        {"X from its scene angle",
         make<Rotate_OBJ_X>(),
         true,
         false,
         60,
         4,
         {10, 0, 0},
         {20, 0, 0}},
        {"Y backwards", make<Rotate_OBJ_Y>(), false, true, 60, 6, {0, 30, 0}, {0, -30, 0}},
        {"both directions spin forwards", make<Rotate_OBJ_Y>(), true, true, 60, 2, {}, {0, 10, 0}},
        {"neither direction stands still",
         make<Rotate_OBJ_Z>(),
         false,
         false,
         60,
         30,
         {0, 0, 15},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld g;
        GameObject& o = g.world.createObject("Spinner", nullptr, false);
        o.transform().setLocalEulerAngles(c.start);
        Spinner& s = c.spinner(o);
        s.Left = c.left;
        s.right = c.right;
        g.world.bringToLife(o);
        g.frames(c.frames, 1.0f / static_cast<float>(c.fps));
        EXPECT_LT(turnedFrom(o.transform(), c.start, c.turn), 0.01f);
    }
}

TEST(Spinners, StandStillWhileThePaceIsNotExactlyNormal) {
    GameWorld g;
    GameObject& o = g.world.createObject("Spinner");
    o.addComponent<Rotate_OBJ_Y>();
    // Half and double speed are there because the spinner does not scale with the pace: it stops
    // at anything other than 1.
    for (float scale : {0.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        Time::setTimeScale(scale);
        g.frames(10);
        EXPECT_LT(Quaternion::Angle(o.transform().localRotation(), Quaternion::identity()), 0.01f);
    }
    Time::setTimeScale(1.0f);
    // Three frames of 5 degrees make 15, so the thirty frames spent standing still are not caught
    // up.
    g.frames(3);
    EXPECT_LT(Quaternion::Angle(o.transform().localRotation(), Quaternion::Euler(0, 15, 0)), 0.01f);
}

}  // namespace
}  // namespace bl::test
