// The rank manager orders the route trackers by distance left five times a second.
#include "game/route/rank_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/level/play_area.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/game/route/route_fixture.h"

namespace bl::test {
namespace {

// The waypoints lie on one straight line along z, so the distance left follows from z alone: a
// runner at -50 has 250 to go to the end at 200, and one at -80 has 280.
const std::vector<Vector3> kRoute = {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}};

// Builds a two-runner race in which the tests choose the start positions, the manager's initial
// Dist array and whether a playArea exists.
struct Race {
    GameWorld g;
    std::unique_ptr<TrackedRunner> player;
    std::unique_ptr<TrackedRunner> enemy;
    Rank_Manager* ranks = nullptr;

    Race(float playerZ, float enemyZ, std::vector<float> dist, bool withLevel = true) {
        if (withLevel) g.world.createObject("Level").addComponent<playArea>();
        player = std::make_unique<TrackedRunner>(g.world, "Player", "Player",
                                                 Vector3{0, 0, playerZ}, kRoute);
        enemy = std::make_unique<TrackedRunner>(g.world, "Enemy", "Enemy", Vector3{0, 0, enemyZ},
                                                kRoute);
        // The manager's object is created inactive so that Dist can be filled in before the
        // component comes to life, as scene data would be. Both trackers already exist by then,
        // ready to be found.
        GameObject& o = g.world.createObject("Ranks", nullptr, false);
        ranks = &o.addComponent<Rank_Manager>();
        ranks->Dist = std::move(dist);
        g.world.bringToLife(o);
    }
    // The player's rank comes first. Both trackers are read, so this must not be called once
    // either runner has been destroyed.
    std::pair<int, int> rankings() const {
        return {player->tracker->RANK_NUMBER, enemy->tracker->RANK_NUMBER};
    }
};

TEST(RankManager, RanksTheRunnersByDistanceLeft) {
    struct Case {
        const char* name;
        float playerZ, enemyZ;
        std::vector<float> dist;
        std::pair<int, int> ranks;
    };
    // Ranks are listed as player, then enemy. With the player at -50 and the enemy at -80 the
    // sorted distances are 250 and 280, giving ranks 1 and 2.
    const Case cases[] = {
        {"player ahead", -50, -80, {0, 0}, {1, 2}},
        {"enemy ahead", -80, -50, {0, 0}, {2, 1}},
        // Tied runners both take the later of the two positions they fill.
        {"tie", -60, -60, {0, 0}, {2, 2}},
        // The working array holds one slot per tracker whatever the scene gave it.
        {"array too long", -50, -80, {0, 0, 0, 0}, {1, 2}},
        {"array empty", -80, -50, {}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Race race(c.playerZ, c.enemyZ, c.dist);
        // Six frames stay short of the first ranking at 0.2 s, and the nine after them go past it.
        // The trackers are already collected in the meantime, while the ranks still hold 0.
        race.g.frames(6);
        EXPECT_EQ(race.ranks->scripts.size(), 2u);
        EXPECT_EQ(race.rankings(), std::make_pair(0, 0)) << "no ranking before 0.2 s";
        race.g.frames(9);
        EXPECT_EQ(race.rankings(), c.ranks);
        EXPECT_EQ(race.ranks->Dist.size(), 2u);
        // Ascending order puts the shortest distance first, so a runner's position in the array
        // corresponds to its rank.
        EXPECT_TRUE(std::is_sorted(race.ranks->Dist.begin(), race.ranks->Dist.end()));
    }
}

TEST(RankManager, RanksAgainEveryFifthOfASecondAndHoldsWhilePaused) {
    Race race(-50, -80, {0, 0});
    // Stops between the first round at 0.2 s and the second at 0.4 s, so the next move falls in
    // the middle of an interval.
    race.g.seconds(0.25f);
    ASSERT_EQ(race.rankings(), std::make_pair(1, 2));

    // The enemy now has 220 left against the player's 250, but the old ranks hold until the next
    // round.
    race.enemy->moveTo({0, 0, -20});  // overtakes
    race.g.frames(1);
    EXPECT_EQ(race.rankings(), std::make_pair(1, 2)) << "ranks change only at the next round";
    race.g.seconds(0.2f);
    EXPECT_EQ(race.rankings(), std::make_pair(2, 1));

    Time::setTimeScale(0.0f);
    // The player retakes the lead with 200 left against 220. A second of frames would span five
    // rounds if the sequence ran in real time.
    race.player->moveTo({0, 0, 0});
    race.g.seconds(1.0f);
    EXPECT_EQ(race.rankings(), std::make_pair(2, 1)) << "the rank sequence waits in game time";
    // The time scale is shared by the whole program, so it must be put back for later tests. The
    // check made while paused is an EXPECT, so its failure cannot skip this line.
    Time::setTimeScale(1.0f);
    race.g.seconds(0.2f);
    EXPECT_EQ(race.rankings(), std::make_pair(1, 2));
}

TEST(RankManager, SkipsRankingWithoutALevelControllerAndSurvivesAVanishedTracker) {
    // The last argument leaves out the playArea, and without it the ranks keep their initial 0
    // even after a full second.
    Race idle(-50, -80, {0, 0}, false);
    idle.g.seconds(1.0f);
    EXPECT_EQ(idle.rankings(), std::make_pair(0, 0));

    Race race(-50, -80, {0, 0});
    // The runner goes before the first round. Only the enemy's tracker is read afterwards, and it
    // ranks first in an array that has shrunk to one slot.
    Destroy(*race.player->runner);
    race.g.seconds(0.4f);
    EXPECT_EQ(race.enemy->tracker->RANK_NUMBER, 1);
    EXPECT_EQ(race.ranks->Dist.size(), 1u);
}

TEST(RankManager, TheTrailingRunnerCatchesUpOnceRanked) {
    const std::vector<Vector3> route = {{0, 0, 0},   {0, 0, 100}, {0, 0, 200}, {0, 0, 300},
                                        {0, 0, 400}, {0, 0, 420}, {0, 0, 500}};
    GameWorld g;
    g.world.createObject("Level").addComponent<playArea>();
    TrackedRunner lead(g.world, "Player", "Player", {0, 0, 0}, route);
    TrackedRunner trail(g.world, "Enemy", "Enemy", {0, 0, -100}, route);
    g.world.createObject("Ranks").addComponent<Rank_Manager>().Dist = {0, 0};
    g.seconds(0.25f);
    ASSERT_EQ(lead.tracker->RANK_NUMBER, 1);
    ASSERT_EQ(trail.tracker->RANK_NUMBER, 2);
    // The leader stands on waypoint 0 and is therefore heading for waypoint 1.
    ASSERT_EQ(lead.tracker->currentPoint, 1);
    // Both now stand near waypoints 4 and 5, far from the ones they are heading for.
    lead.moveTo({0, 0, 410});
    // z = 410 is 10 from waypoint 4 at 400 and 10 from waypoint 5 at 420, and the trailing runner
    // is expected to head for 5. With both runners on one spot, only their ranks can explain a
    // different outcome.
    trail.moveTo({0, 0, 410});
    // One frame ends well before the next round at 0.4 s, so the ranks are still 1 and 2. A new
    // round would see a tie and give both runners rank 2.
    g.frames(1);
    EXPECT_EQ(trail.tracker->currentPoint, 5);
    EXPECT_EQ(lead.tracker->currentPoint, 1) << "the leader never skips";
}

// How a level scene wires the trackers: each runner carries one with its slider, the waypoint
// holder comes after the runners and hands them their routes, the rank manager finds them.
const char* kLevel = R"({
  "scene": "Track",
  "objects": [
    { "name": "Level", "components": [ { "type": "playArea" } ] },
    { "id": "playerSlider", "name": "Player_Slider", "components": [ { "type": "Slider" } ] },
    { "id": "enemySlider", "name": "Enemy_Slider", "components": [ { "type": "Slider" } ] },
    { "name": "Player", "tag": "Player", "transform": { "position": [0, 0, -10] },
      "components": [ { "type": "TEST_Dist",
                        "Location_Slider": { "ref": "playerSlider", "component": "Slider" } } ] },
    { "name": "Enemy", "tag": "Enemy", "transform": { "position": [1, 0, -40] },
      "components": [ { "type": "TEST_Dist",
                        "Location_Slider": { "ref": "enemySlider", "component": "Slider" } } ] },
    { "id": "p0", "name": "P0", "transform": { "position": [0, 0, 0] } },
    { "id": "p1", "name": "P1", "transform": { "position": [0, 0, 50] } },
    { "id": "e0", "name": "E0", "transform": { "position": [1, 0, 0] } },
    { "id": "e1", "name": "E1", "transform": { "position": [1, 0, 60] } },
    { "name": "Paths", "components": [ { "type": "Path_Point",
        "_waypointsPositions": [ { "ref": "p0" }, { "ref": "p1" } ],
        "Enemy_waypointsPositions": [ { "ref": "e0" }, { "ref": "e1" } ] } ] },
    { "name": "Ranks", "components": [ { "type": "Rank_Manager", "Dist": [0, 0] } ] }
  ] })";

TEST(RankManager, ASceneFileWiresTrackersSlidersAndRanks) {
    GameWorld g;
    SceneSourceOpenResult opened = JsonSceneSource::fromFiles(
        {{"scenes/build.json", R"({"scenes": ["Track"]})"}, {"scenes/Track.json", kLevel}});
    ASSERT_TRUE(opened.source) << opened.error;
    // The source has to be installed in the world before the scene can be loaded by name.
    opened.source->install(g.world);
    std::string error;
    ASSERT_TRUE(g.world.loadSceneNow("Track", error)) << error;
    g.seconds(0.25f);

    const std::vector<TEST_Dist*> trackers = FindObjectsOfType<TEST_Dist>();
    ASSERT_EQ(trackers.size(), 2u);
    // The total includes the way to the first waypoint. The player starts at -10 and its route is
    // 50 long, which gives 60; the enemy starts at -40 with a route of 60, which gives 100.
    EXPECT_FLOAT_EQ(trackers[0]->ROUTE_KM_TOTAL, 60.0f);
    EXPECT_FLOAT_EQ(trackers[1]->ROUTE_KM_TOTAL, 100.0f);
    // The slider's range is set from the route total, so a full slider stands for the whole
    // distance.
    EXPECT_FLOAT_EQ(trackers[0]->Location_Slider->maxValue, 60.0f);
    EXPECT_EQ(trackers[0]->RANK_NUMBER, 1);
    EXPECT_EQ(trackers[1]->RANK_NUMBER, 2);
}

}  // namespace
}  // namespace bl::test
