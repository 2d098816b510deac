// The trajectory predictor against the physics world: which layers stop the path, how long an
// open path runs, and that a free body (with or without drag) is where the path says it will be.
#include "platform/trajectory.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/support/race_world.h"

namespace bl::test {
namespace {

// Checks predicted paths against colliders, against a moving rigid body and against boxes. The
// tests build a small world, put a predictor on an object, set its fields, and call Predict3D with
// a start, velocity, gravity and sometimes drag; then they read the points, hit, line and marker.
// With watched off, the cast is put off until a result is read or settle is called, so the order
// of reads matters in those tests. At the accuracy of 0.998 used throughout, neighbouring points
// are 0.02 s apart, which lets a point index stand for a physics step.
struct LayerCase {
    const char* name;
    // A layer index, whereas mask below is a set of bits in which bit n stands for layer n; 1 << 3
    // therefore admits layer 3 alone.
    int wallLayer;
    int mask;
    bool hits;
};

class PredictorLayers : public ::testing::TestWithParam<LayerCase> {};

TEST_P(PredictorLayers, StopsAtTheFirstColliderOnAMaskedLayer) {
    RaceWorld g;
    GameObject& wall =
        box(g.world, "Wall", "Untagged", {0.0f, 1.0f, 5.0f}, {4.0f, 4.0f, 1.0f}, false);
    wall.layer = GetParam().wallLayer;
    GameObject& marker = g.world.createObject("Marker");
    TrajectoryPredictor& tp = g.world.createObject("Gun").addComponent<TrajectoryPredictor>();
    tp.accuracy = 0.998f;
    tp.iterationLimit = 50;
    tp.raycastMask = GetParam().mask;
    tp.endPointMarker = marker;
    tp.drawDebugOnPrediction = true;
    // Long enough that the line cannot simply run out during this test, so its disappearance at
    // the end comes from the switch.
    tp.debugLineDuration = 1.0f;
    g.frames(1);

    // Without gravity the path is a straight line along z, which makes its end easy to work out.
    tp.Predict3D({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(tp.hitSomething(), GetParam().hits);
    if (GetParam().hits) {
        EXPECT_EQ(tp.hitInfo3D().collider->gameObject().name, "Wall");
        // The wall is centred on z = 5 and is 1 deep, so its near face lies at 4.5.
        EXPECT_NEAR(tp.predictionPoints().back().z, 4.5f, 1e-3f);
    } else {
        EXPECT_EQ(tp.predictionPoints().size(), 51u) << "the start and one point per iteration";
        // 50 iterations of 0.02 s at speed 10 give 10 units, well past the wall that the mask left
        // out.
        EXPECT_NEAR(tp.predictionPoints().back().z, 10.0f, 1e-3f);
    }
    // The marker is shown on a miss too; it then stands at the end of the open path.
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_EQ(marker.transform().position(), tp.predictionPoints().back());
    EXPECT_EQ(tp.line().points, tp.predictionPoints());

    // Switching the flag off changes nothing by itself here; the next prediction is what hides the
    // marker and drops the line.
    tp.drawDebugOnPrediction = false;
    tp.Predict3D({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_FALSE(tp.lineVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Mask, PredictorLayers,
    ::testing::Values(LayerCase{"Default", 0, Physics::DefaultRaycastLayers, true},
                      LayerCase{"IgnoreRaycast", 2, Physics::DefaultRaycastLayers, false},
                      LayerCase{"ItsOwnLayer", 3, 1 << 3, true},
                      LayerCase{"OtherLayerOnly", 0, 1 << 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Unwatched, the path waits for its first read; that read, in the same step, finds what a
// watched prediction found at once, and the marker is shown or hidden without waiting.
TEST(PredictorReading, AnUnwatchedPathIsCastAtItsFirstReadWithTheSameResult) {
    // Holds copies, because the world and its predictor are destroyed when the lambda returns.
    struct Result {
        bool hit;
        std::vector<Vector3> points;
        Vector3 marker;
    };
    // Runs the same scene in a fresh world each time, so that watched is the only difference
    // between the two results.
    auto predict = [](bool watched) {
        RaceWorld g;
        box(g.world, "Wall", "Untagged", {0.0f, 1.0f, 5.0f}, {4.0f, 4.0f, 1.0f}, false);
        GameObject& marker = g.world.createObject("Marker");
        // Hidden first, so that the check after the prediction shows that Predict3D itself turned
        // it on.
        marker.setActive(false);
        TrajectoryPredictor& tp = g.world.createObject("Gun").addComponent<TrajectoryPredictor>();
        tp.accuracy = 0.998f;
        tp.iterationLimit = 50;
        tp.endPointMarker = marker;
        tp.drawDebugOnPrediction = true;
        tp.debugLineDuration = 1.0f;
        tp.watched = watched;
        g.frames(1);
        tp.Predict3D({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
        // Non-fatal checks only: the ASSERT macros return without a value, which does not compile
        // in a lambda that returns a Result.
        EXPECT_TRUE(marker.activeSelf());
        if (!watched) {
            // Looking at the marker does not count as reading the path, so it is still at the
            // origin although it is already visible.
            EXPECT_EQ(marker.transform().position(), Vector3{}) << "placed only when read";
        }
        // Braced initialisers are evaluated left to right. hitSomething() is thus the first read
        // and causes the cast, and the marker is in place by the time its position is taken;
        // moving the marker to the front would record the origin.
        Result r{tp.hitSomething(), tp.predictionPoints(), marker.transform().position()};
        EXPECT_EQ(tp.line().points, r.points);
        tp.drawDebugOnPrediction = false;
        // Nothing is read from this second prediction before the checks, which shows that hiding
        // does not wait for the cast.
        tp.Predict3D({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f});
        EXPECT_FALSE(marker.activeSelf()) << "hidden at once";
        EXPECT_FALSE(tp.lineVisible());
        return r;
    };
    const Result watched = predict(true), unwatched = predict(false);
    // Rules out two equal misses, which would satisfy the comparisons below without testing the
    // wall.
    EXPECT_TRUE(watched.hit);
    EXPECT_EQ(unwatched.hit, watched.hit);
    EXPECT_EQ(unwatched.points, watched.points);
    EXPECT_EQ(unwatched.marker, watched.marker);
    EXPECT_NEAR(watched.marker.z, 4.5f, 1e-3f);
}

class PredictorFlight : public ::testing::TestWithParam<float> {};

TEST_P(PredictorFlight, AFreeBodyIsWhereThePathSaysEachPhysicsStep) {
    RaceWorld g;
    TrajectoryPredictor& tp = g.world.createObject("Gun").addComponent<TrajectoryPredictor>();
    tp.accuracy = 0.998f;
    // One iteration for each physics step compared below: 41 points with the start, so path[40] is
    // the last valid index.
    tp.iterationLimit = 40;
    GameObject& ball = g.world.createObject("Ball", nullptr, false);
    ball.transform().setPosition({0.0f, 20.0f, 0.0f});
    Rigidbody& body = ball.addComponent<Rigidbody>();
    body.drag = GetParam();
    ball.addComponent<SphereCollider>().setRadius(0.1f);
    g.world.bringToLife(ball);
    const Vector3 v0{1.0f, 6.0f, 8.0f};
    body.setVelocity(v0);
    // Start, velocity, gravity and drag must match those of the body, or the two would drift apart
    // for reasons unrelated to the predictor.
    tp.Predict3D({0.0f, 20.0f, 0.0f}, v0, Physics::gravity(), GetParam());
    const std::vector<Vector3> path = tp.predictionPoints();
    // A hit would cut the path short and make path[step] run past its end.
    ASSERT_FALSE(tp.hitSomething());

    // Covers 0.8 s of flight. The 0.01 limit applies to the total drift at each step, so small
    // errors per step may not build up.
    for (std::size_t step = 1; step <= 40; ++step) {
        g.frames(1, 0.02f);
        const Vector3 at = ball.transform().position();
        ASSERT_NEAR(at.x, path[step].x, 0.01f) << "step " << step;
        ASSERT_NEAR(at.y, path[step].y, 0.01f) << "step " << step;
        ASSERT_NEAR(at.z, path[step].z, 0.01f) << "step " << step;
    }
}

// Without drag only gravity bends the flight; with 0.5 the order in which drag and gravity are
// applied in a step also has to agree closely.
INSTANTIATE_TEST_SUITE_P(Drag, PredictorFlight, ::testing::Values(0.0f, 0.5f));

// The uncast answer to "could the path come near these boxes?": a no must never hide a marker
// or a path point inside a box, whichever way the flight goes.
struct MeetCase {
    const char* name;
    Vector3 velocity, gravity;
    float drag;
    std::vector<TrajectoryPredictor::Box> boxes;
    // The answer expected before the cast. True means only that a meeting cannot be ruled out.
    bool meets;
};

class PredictorMeeting : public ::testing::TestWithParam<MeetCase> {};

TEST_P(PredictorMeeting, SaysNoOnlyWhenThePathAndMarkerStayOutOfEveryBox) {
    const MeetCase& c = GetParam();
    RaceWorld g;
    GameObject& marker = g.world.createObject("Marker");
    TrajectoryPredictor& tp = g.world.createObject("Gun").addComponent<TrajectoryPredictor>();
    tp.accuracy = 0.998f;
    tp.iterationLimit = 100;
    tp.endPointMarker = marker;
    tp.drawDebugOnPrediction = true;
    // Keeps the prediction uncast, so the first pathMayMeet call has to answer from the flight's
    // figures alone.
    tp.watched = false;
    g.frames(1);
    tp.Predict3D({0.0f, 1.0f, 0.0f}, c.velocity, c.gravity, c.drag);
    const int n = static_cast<int>(c.boxes.size());
    EXPECT_EQ(tp.pathMayMeet(c.boxes.data(), n, 0.01f), c.meets);

    // Forces the cast. From here on the answer is true for every case, even with no boxes, so it
    // is no longer a test of distance.
    tp.settle();
    EXPECT_TRUE(tp.pathMayMeet(c.boxes.data(), n, 0.01f)) << "a cast path is read, not guessed";
    // A yes promises nothing about the points, so only a no is checked against the real path.
    if (c.meets) return;
    // Edges count as inside, so a point that just touches a box already contradicts a no.
    const auto inside = [](Vector3 p, const TrajectoryPredictor::Box& b) {
        return p.x >= b.lo.x && p.x <= b.hi.x && p.y >= b.lo.y && p.y <= b.hi.y && p.z >= b.lo.z &&
               p.z <= b.hi.z;
    };
    for (const TrajectoryPredictor::Box& b : c.boxes) {
        EXPECT_FALSE(inside(marker.transform().position(), b));
        for (const Vector3& p : tp.predictionPoints()) ASSERT_FALSE(inside(p, b));
    }
}

const Vector3 kFlat{0.0f, 0.0f, 10.0f}, kLob{0.0f, 5.0f, 10.0f}, kNoGravity{};
const Vector3 kGravity{0.0f, -9.81f, 0.0f};
// A NaN makes ordered comparisons false, so a range test could mistake it for a miss; the expected
// answer is yes, even for a box far from the start.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
using Box = TrajectoryPredictor::Box;

// The cases cover each way a quick no could go wrong. The wind flight reaches z = 2.5, turns, and
// crosses -2 to -3 after about 1.2 s, so the starting direction is not enough. A drag of 5 limits
// the flat flight to about 10 / 5 = 2 units: the box at 4 is out of reach, the one at 1 is not. In
// the lists with several boxes, one that is behind, beside or beyond the path must not end the
// search before the one that is met.
INSTANTIATE_TEST_SUITE_P(
    Flights, PredictorMeeting,
    ::testing::Values(
        MeetCase{"OnAFlatPath", kFlat, kNoGravity, 0.0f, {Box{{-1, 0.5f, 4}, {1, 1.5f, 5}}}, true},
        MeetCase{"BesideIt", kFlat, kNoGravity, 0.0f, {Box{{2, 0.5f, 4}, {3, 1.5f, 5}}}, false},
        MeetCase{"BehindTheStart", kFlat, kNoGravity, 0.0f, {Box{{-1, 0, -5}, {1, 2, -4}}}, false},
        MeetCase{
            "BeyondTheLastPoint", kFlat, kNoGravity, 0.0f, {Box{{-1, 0, 25}, {1, 2, 26}}}, false},
        MeetCase{"PassedBoxesBeforeOneOnThePath",
                 kFlat,
                 kNoGravity,
                 0.0f,
                 {Box{{-1, 0, -5}, {1, 2, -4}}, Box{{5, 0, 1}, {6, 2, 2}},
                  Box{{-1, 0.5f, 12}, {1, 1.5f, 13}}},
                 true},
        MeetCase{"OutOfZOrder",
                 kFlat,
                 kNoGravity,
                 0.0f,
                 {Box{{-1, 0, 30}, {1, 2, 31}}, Box{{-1, 0.5f, 4}, {1, 1.5f, 5}}},
                 true},
        MeetCase{"OverTheTopOfTheArc", kLob, kGravity, 0.0f, {Box{{-1, 10, 4}, {1, 11, 6}}}, false},
        MeetCase{
            "OnTheWayDown", kLob, kGravity, 0.0f, {Box{{-1, -0.5f, 9.5f}, {1, 2, 10.5f}}}, true},
        MeetCase{"WhereItHasFallenBelow",
                 kLob,
                 kGravity,
                 0.0f,
                 {Box{{-1, 0, 15}, {1, 0.5f, 16}}},
                 false},
        MeetCase{"BackwardsToABoxBehind",
                 {0, 0, -10},
                 kNoGravity,
                 0.0f,
                 {Box{{-1, 0.5f, -5}, {1, 1.5f, -4}}},
                 true},
        MeetCase{
            "TurnedBackByAWind", kFlat, {0, 0, -20}, 0.0f, {Box{{-1, 0, -3}, {1, 2, -2}}}, true},
        MeetCase{"DraggedShortOfIt", kFlat, kNoGravity, 5.0f, {Box{{-1, 0, 4}, {1, 2, 5}}}, false},
        MeetCase{"DraggedOnToIt", kFlat, kNoGravity, 5.0f, {Box{{-1, 0, 1}, {1, 2, 1.5f}}}, true},
        MeetCase{"NotFinite", {kNaN, 0, 10}, kNoGravity, 0.0f, {Box{{5, 5, 5}, {6, 6, 6}}}, true},
        MeetCase{"NoBoxes", kFlat, kNoGravity, 0.0f, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bl::test
