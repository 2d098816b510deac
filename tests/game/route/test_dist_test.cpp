// The route tracker: route length, distance left, the progress slider, arrival and catch-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/log.h"
#include "tests/game/route/route_fixture.h"

namespace bl::test {
namespace {

// Places runners on short routes, steps the world frame by frame, and checks what the tracker
// makes of each position: the route total, the distance left, the slider and the waypoint index.
// The total is taken in the first frame after enabling. Later frames compare the distance left
// with it, so a test has to run one frame before it moves the runner. Most routes lie along z,
// which lets the expected distances be added up by hand.
const std::vector<Vector3> kThreeTenApart = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};

TEST(RouteTracker, FirstFrameMeasuresTheWholeRouteFromWhereTheRunnerStands) {
    struct Case {
        const char* name;
        Vector3 runner;
        std::vector<Vector3> route;
        float total;
        int indexAfter;
    };
    // A total is the distance to the first waypoint plus the legs between waypoints. The bent
    // route gives 40 to the origin, 5 for the 3-4-5 leg and 10 for the last one, so 55. The single
    // waypoint is in reach at distance 5, yet the index stays 0 because there is no later waypoint
    // to move on to.
    const Case cases[] = {
        // Within reach of the first waypoint: still counted in full, then passed at once.
        {"five before three", {0, 0, -5}, kThreeTenApart, 25.0f, 1},
        {"far before three", {0, 0, -100}, kThreeTenApart, 120.0f, 0},
        {"bent route", {0, 0, -40}, {{0, 0, 0}, {3, 0, 4}, {3, 0, 14}}, 55.0f, 0},
        {"one waypoint in reach", {0, 0, 0}, {{3, 0, 4}}, 5.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld g;
        TrackedRunner r(g.world, "Player", "Player", c.runner, c.route);
        g.frames(1);
        EXPECT_FLOAT_EQ(r.tracker->ROUTE_KM_TOTAL, c.total);
        EXPECT_FLOAT_EQ(r.tracker->Remain_Distance, c.total);
        EXPECT_FLOAT_EQ(r.slider->maxValue, c.total);
        EXPECT_FLOAT_EQ(r.slider->value(), 0.0f);
        EXPECT_EQ(r.tracker->currentPoint, c.indexAfter);
    }
}

TEST(RouteTracker, DistanceLeftDrivesTheSliderAsTheRunnerAdvances) {
    GameWorld g;
    TrackedRunner r(g.world, "Player", "Player", {0, 0, -100}, kThreeTenApart);
    g.frames(1);
    struct Step {
        float z;
        float remain;
        int index;
    };
    // Each frame measures with the index it started with, then advances at most one waypoint.
    const Step steps[] = {{-60, 80, 0}, {-20, 40, 1}, {-20, 40, 2}, {5, 15, 2}, {15, 5, 2}};
    // At z -20 the first frame measures 20 to waypoint 0 plus 20 of route, then moves the index to
    // 1. The second frame measures 30 to waypoint 1 plus 10, again 40, and moves on to 2. That
    // second move shows that a waypoint exactly at the reach distance of 30 counts as reached.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.z);
        r.moveTo({0, 0, s.z});
        g.frames(1);
        EXPECT_FLOAT_EQ(r.tracker->Remain_Distance, s.remain);
        EXPECT_FLOAT_EQ(r.slider->value(), 120.0f - s.remain);
        EXPECT_EQ(r.tracker->currentPoint, s.index);
        EXPECT_FLOAT_EQ(r.tracker->ROUTE_KM_TOTAL, 120.0f) << "measured once per enabling";
    }
}

TEST(RouteTracker, ArrivesOnceNearTheLastWaypointAndFreezes) {
    LogCapture log;
    GameWorld g;
    TrackedRunner r(g.world, "Player", "Player", {0, 0, -100}, kThreeTenApart);
    g.frames(1);
    r.moveTo({0, 0, 18.5f});
    // Four frames are needed because the index moves one waypoint at a time. The first measures
    // 38.5 and the second 18.5, while the third, now on the last waypoint, measures 1.5 and
    // arrives. Arrival skips the slider update, so the slider still shows 120 - 18.5 = 101.5.
    g.frames(4);
    EXPECT_TRUE(r.tracker->Target_Reached);
    EXPECT_FLOAT_EQ(r.tracker->Remain_Distance, 1.5f);
    EXPECT_EQ(r.tracker->currentPoint, 2) << "the last waypoint is never passed";
    const float shown = r.slider->value();
    EXPECT_FLOAT_EQ(shown, 120.0f - 18.5f) << "the last value before arrival";

    r.moveTo({0, 0, -50});
    g.frames(3);
    EXPECT_FLOAT_EQ(r.tracker->Remain_Distance, 1.5f);
    EXPECT_FLOAT_EQ(r.slider->value(), shown);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "Target Comp...."), 1);

    // Enabling again starts a new measurement from where the runner is then.
    r.tracker->setEnabled(false);
    r.tracker->setEnabled(true);
    EXPECT_FALSE(r.tracker->Target_Reached);
    EXPECT_EQ(r.tracker->currentPoint, 0);
    g.frames(1);
    // The runner still stands at z -50, so the new total is 50 to the first waypoint plus 20 of
    // route.
    EXPECT_FLOAT_EQ(r.tracker->ROUTE_KM_TOTAL, 70.0f);
    EXPECT_FLOAT_EQ(r.tracker->Remain_Distance, 70.0f);
}

TEST(RouteTracker, WorksWithoutASliderAndIdlesWithoutARoute) {
    GameWorld g;
    TrackedRunner bare(g.world, "Enemy", "Enemy", {0, 0, -5}, kThreeTenApart, false);
    TrackedRunner idle(g.world, "Other", "Enemy", {0, 0, -5}, {});
    idle.tracker->Remain_Distance = 7.0f;  // a scene value; never reset
    // The first frame measures 5 + 20 and the second, from waypoint 1, 15 + 10. The distance left
    // therefore stays 25 while the index moves on to 2.
    g.frames(2);
    EXPECT_FLOAT_EQ(bare.tracker->Remain_Distance, 25.0f) << "behind the whole route, straight on";
    EXPECT_EQ(bare.tracker->currentPoint, 2);
    EXPECT_FLOAT_EQ(idle.tracker->Remain_Distance, 7.0f);
    EXPECT_FLOAT_EQ(idle.tracker->ROUTE_KM_TOTAL, 0.0f);
    EXPECT_FLOAT_EQ(idle.slider->value(), 0.0f);
}

TEST(RouteTracker, EnablingLogsWhoseTrackerItIsAndSetsTheReachDistance) {
    const std::pair<const char*, const char*> cases[] = {
        {"Player", "Player..."}, {"Enemy", "Opponent..."}, {"Untagged", "Opponent..."}};
    for (const auto& [tag, line] : cases) {
        SCOPED_TRACE(tag);
        // The capture has to exist before the runner, because the line is written while the
        // tracker is being enabled, before any frame runs.
        LogCapture log;
        GameWorld g;
        TrackedRunner r(g.world, "Runner", tag, {0, 0, 0}, kThreeTenApart);
        EXPECT_EQ(log.lines(), std::vector<std::string>{line});
        EXPECT_FLOAT_EQ(r.tracker->reachDistance, 30.0f);
        EXPECT_EQ(r.tracker->target, &r.runner->transform());
    }
}

TEST(RouteTracker, OnlyATrailingRunnerJumpsToTheFarthestWaypointInReach) {
    const std::vector<Vector3> route = {{0, 0, 0},   {0, 0, 100}, {0, 0, 200}, {0, 0, 300},
                                        {0, 0, 400}, {0, 0, 420}, {0, 0, 500}, {0, 0, 600}};
    struct Case {
        int rank;
        int indexAfter;
    };
    // Rank 0 is the scene value before the first ranking: no catch-up either.
    const Case cases[] = {{0, 2}, {1, 2}, {2, 5}, {3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        GameWorld g;
        TrackedRunner r(g.world, "Enemy", "Enemy", {0, 0, 0}, route);
        r.tracker->RANK_NUMBER = c.rank;
        g.frames(1);
        r.moveTo({0, 0, 100});
        g.frames(1);
        ASSERT_EQ(r.tracker->currentPoint, 2);
        // The index is 2 and its waypoint at z 200 is 210 away, so the normal advance cannot
        // happen. Waypoints 4 and 5 are both 10 away. A runner ranked 2 or 3 takes the later one,
        // 5, while ranks 0 and 1 stay at 2.
        r.moveTo({0, 0, 410});  // near waypoints 4 and 5, far from 2, 3 and 6
        g.frames(1);
        EXPECT_EQ(r.tracker->currentPoint, c.indexAfter);
    }
}

TEST(RouteTracker, ARouteHandedOverAgainThatIsShorterKeepsTheIndexOnIt) {
    GameWorld g;
    TrackedRunner r(g.world, "Player", "Player", {0, 0, -5},
                    {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
    g.frames(3);
    ASSERT_EQ(r.tracker->currentPoint, 3);
    // Index 3 lies past the end of a two-point route, so the tracker has to pull it back to 1, the
    // last valid index, before reading the waypoint. From z 40 the point at z 60 is then 20 away.
    r.tracker->path = waypointsAt(g.world, "Short", {{0, 0, 50}, {0, 0, 60}});
    r.moveTo({0, 0, 40});
    g.frames(1);
    EXPECT_EQ(r.tracker->currentPoint, 1);
    EXPECT_FLOAT_EQ(r.tracker->Remain_Distance, 20.0f);
}

}  // namespace
}  // namespace bl::test
