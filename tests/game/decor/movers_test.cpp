// The to-and-fro mover, the flyer and the facing behaviour.
#include <gtest/gtest.h>

#include <string>

#include "game/decor/fly_object.h"
#include "game/decor/look_at_target.h"
#include "game/decor/sky_obj_move.h"
#include "platform/core/time.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/game_world.h"

namespace bl::test {
namespace {

// 3 / 60 = 0.05 units, with a little room for rounding.
constexpr float kNear = 0.06f;  // one frame of travel at 3 units/s

// The near end of the trip is wherever the object stands when it is enabled, so both the position
// and the far z must be set before bringToLife.
GameObject& mover(World& w, Vector3 at, float farZ) {
    GameObject& o = w.createObject("Cloud", nullptr, false);
    o.transform().setLocalPosition(at);
    auto& m = o.addComponent<SkyObj_Move>();
    m.MOVE_TO_Z_POS = farZ;
    w.bringToLife(o);
    return o;
}

TEST(ToAndFroMover, TravelsToItsFarEndAndBackForEver) {
    GameWorld g;
    GameObject& o = mover(g.world, {2, 5, 0}, 12);
    // Twelve units at 3 units/s take 4 s, so samples 2 s apart fall on the midpoint and on each
    // end in turn: out by 4 s, back by 8 s, out again by 12 s.
    const float expectedZ[] = {6, 12, 6, 0, 6, 12};  // every 2 s at 3 units/s
    for (float z : expectedZ) {
        SCOPED_TRACE(z);
        g.seconds(2.0f);
        const Vector3 p = o.transform().localPosition();
        EXPECT_NEAR(p.z, z, kNear);
        // x and y are compared exactly because the mover has to leave them alone; only z may carry
        // the error of a frame.
        EXPECT_EQ(p.x, 2.0f);
        EXPECT_EQ(p.y, 5.0f);
    }
}

TEST(ToAndFroMover, StandsStillWhenEnabledAtItsFarEndAndWhilePaused) {
    GameWorld g;
    // Near end and far end coincide here, so there is no distance to travel and the object has to
    // stay at exactly z 12.
    GameObject& atFarEnd = mover(g.world, {0, 0, 12}, 12);
    GameObject& paused = mover(g.world, {0, 0, 0}, 12);
    Time::setTimeScale(0.0f);
    g.seconds(2.0f);
    // Exact, since no game time passes at scale 0. The 6 expected further down is then 2 s of
    // travel at 3 units/s, with nothing caught up from the pause.
    EXPECT_EQ(paused.transform().localPosition().z, 0.0f);
    Time::setTimeScale(1.0f);
    g.seconds(2.0f);
    EXPECT_EQ(atFarEnd.transform().localPosition().z, 12.0f);
    EXPECT_TRUE(atFarEnd.getComponent<SkyObj_Move>()->atStart);
    EXPECT_NEAR(paused.transform().localPosition().z, 6.0f, kNear);
}

TEST(ToAndFroMover, EnablingAgainStartsANewTripFromWhereItIs) {
    GameWorld g;
    GameObject& o = mover(g.world, {0, 0, 0}, 12);
    g.seconds(3.0f);  // still heading out, at z 9
    // Switching the object off and on drops the running trip and takes the current z 9 as the new
    // near end. One second later it reaches 12, after another it is back at 9, and there it turns
    // round; the old trip would have carried on to 6.
    o.setActive(false);
    o.setActive(true);
    g.seconds(1.0f);
    EXPECT_NEAR(o.transform().localPosition().z, 12.0f, kNear);
    g.seconds(1.0f);
    EXPECT_NEAR(o.transform().localPosition().z, 9.0f, kNear) << "the near end is now z 9";
    g.seconds(1.0f);
    EXPECT_NEAR(o.transform().localPosition().z, 12.0f, kNear);
}

TEST(Flyer, FacesItsHeadingFliesAlongItAndTurnsAroundEveryThirtySeconds) {
    GameWorld g;
    GameObject& o = g.world.createObject("Bird", nullptr, false);
    Fly_Object& fly = o.addComponent<Fly_Object>();
    g.world.bringToLife(o);

    // Half a second before the turn: the heading is a yaw of 90, which faces +x, and 29.5 s at 4
    // units/s make x 118.
    g.seconds(29.5f);
    EXPECT_FALSE(fly.IS_LEFT);
    EXPECT_LT(Quaternion::Angle(o.transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    EXPECT_NEAR(o.transform().position().x, 4.0f * 29.5f, 0.05f);
    EXPECT_NEAR(o.transform().position().z, 0.0f, 1e-3f);

    g.seconds(1.0f);
    EXPECT_TRUE(fly.IS_LEFT);
    EXPECT_LT(Quaternion::Angle(o.transform().rotation(), Quaternion::Euler(0, -90, 0)), 0.01f);
    // 60.5 s in all: 30 s out to x 120, 30 s back to 0, then half a second out again, which gives
    // 4 * 0.5 = 2.
    g.seconds(30.0f);
    EXPECT_FALSE(fly.IS_LEFT);
    EXPECT_NEAR(o.transform().position().x, 2.0f, 0.1f)
        << "flew back as far as it came, then out again";
}

TEST(Flyer, EnablingAgainRestartsTheTurnTimerAndAPauseHoldsIt) {
    GameWorld g;
    GameObject& o = g.world.createObject("Bird", nullptr, false);
    Fly_Object& fly = o.addComponent<Fly_Object>();
    g.world.bringToLife(o);
    g.seconds(20.0f);
    // The first timer is 20 s old here. Were it left running, it would turn the bird 10 s into the
    // next 15; the new one stands at 15 s by then.
    fly.setEnabled(false);
    fly.setEnabled(true);
    g.seconds(15.0f);
    EXPECT_FALSE(fly.IS_LEFT) << "one timer only, counting from the second enabling";

    Time::setTimeScale(0.0f);
    const Vector3 held = o.transform().position();
    // Longer than the 15 s left on the timer, so a timer on real time would have fired during the
    // pause.
    g.seconds(20.0f);
    EXPECT_EQ(o.transform().position(), held);
    Time::setTimeScale(1.0f);
    // 15 + 14.5 = 29.5 s since the second enabling, just short of the turn; the next second passes
    // it.
    g.seconds(14.5f);
    EXPECT_FALSE(fly.IS_LEFT);
    g.seconds(1.0f);
    EXPECT_TRUE(fly.IS_LEFT);
}

TEST(Facing, TurnsTowardsItsTargetOrOnlyAboutTheVertical) {
    struct Case {
        Vector3 target;
        bool onlyY;
        Vector3 forward;
    };
    // The square root of a half: each component of a unit vector at 45 degrees between two axes.
    const float h = 0.70710678f;
    // The same target is tried both ways: at (0, 10, 10) the free turn looks up by 45 degrees,
    // while the vertical-only turn drops the height and faces straight along z. Likewise (5, -5,
    // 0) becomes (1, 0, 0).
    const Case cases[] = {
        {{0, 10, 10}, false, {0, h, h}},  {{0, 10, 10}, true, {0, 0, 1}},
        {{10, 0, 0}, false, {1, 0, 0}},   {{5, -5, 0}, true, {1, 0, 0}},
        {{-3, 0, -3}, true, {-h, 0, -h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z
                                        << (c.onlyY ? " only y" : ""));
        GameWorld g;
        GameObject& target = g.world.createObject("Target");
        target.transform().setPosition(c.target);
        GameObject& o = g.world.createObject("Statue", nullptr, false);
        auto& look = o.addComponent<LookAtTarget>();
        look._target = target.transform();
        look.Only_Y = c.onlyY;
        g.world.bringToLife(o);
        // One frame is enough, since the object faces its target at once instead of easing towards
        // it.
        g.frames(1);
        const Vector3 f = o.transform().forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-4f);
        EXPECT_NEAR(f.y, c.forward.y, 1e-4f);
        EXPECT_NEAR(f.z, c.forward.z, 1e-4f);
        if (c.onlyY) {
            EXPECT_NEAR(o.transform().up().y, 1.0f, 1e-4f) << "no tilt";
        }
    }
}

TEST(Facing, ASceneWithoutTheTargetIsRefused) {
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles(
        {{"scenes/build.json", R"({"scenes": ["Yard"]})"},
         {"scenes/Yard.json",
          R"({ "objects": [ { "name": "Statue", "components": [ { "type": "LookAtTarget" } ] } ] })"}});
    GameWorld g;
    std::string error = opened.error;
    // The missing reference may be reported when the source is opened or when the scene is loaded.
    // Both paths end in the same error text, which has to name the field.
    if (opened.source) {
        opened.source->install(g.world);
        EXPECT_FALSE(g.world.loadSceneNow("Yard", error));
    }
    EXPECT_NE(error.find("_target"), std::string::npos) << error;
    // A refused scene must not leave half of its objects in the world.
    EXPECT_TRUE(g.world.objects().empty());
}

}  // namespace
}  // namespace bl::test
