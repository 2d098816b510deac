// The waypoint holder hands each route tracker its runner's route.
#include "game/runner/path_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/route/test_dist.h"
#include "tests/support/game_world.h"

namespace bl::test {
namespace {

// Points lie 10 apart along z, starting at 0, and are named with their index. Each call creates
// new objects, so two routes never compare equal, even where their positions match.
std::vector<Ref<Transform>> route(World& w, const std::string& name, int points) {
    std::vector<Ref<Transform>> out;
    for (int i = 0; i < points; ++i) {
        GameObject& o = w.createObject(name + std::to_string(i));
        o.transform().setPosition({0.0f, 0.0f, 10.0f * static_cast<float>(i)});
        out.push_back(o.transform());
    }
    return out;
}

TEST(PathPoint, TrackerOnTheObjectNamedPlayerGetsThePlayersRouteOthersTheOpponents) {
    GameWorld g;
    TEST_Dist& mine = g.world.createObject("Player").addComponent<TEST_Dist>();
    TEST_Dist& lower = g.world.createObject("player").addComponent<TEST_Dist>();
    TEST_Dist& theirs = g.world.createObject("Enemy").addComponent<TEST_Dist>();

    // The holder stays inactive until both routes are set, because it hands them out on coming to
    // life. The three trackers must exist before that moment.
    GameObject& holder = g.world.createObject("Paths", nullptr, false);
    Path_Point& paths = holder.addComponent<Path_Point>();
    paths._waypointsPositions = route(g.world, "P", 3);
    paths.Enemy_waypointsPositions = route(g.world, "E", 2);
    g.world.bringToLife(holder);

    EXPECT_EQ(mine.path, paths._waypointsPositions);
    EXPECT_EQ(lower.path, paths.Enemy_waypointsPositions) << "the name test is exact";
    EXPECT_EQ(theirs.path, paths.Enemy_waypointsPositions);

    // This tracker has the same object name as the first one, so its empty path comes from its
    // late creation and not from the name test.
    TEST_Dist& late = g.world.createObject("Player").addComponent<TEST_Dist>();
    EXPECT_TRUE(late.path.empty())
        << "a tracker made later gets no route until the holder is enabled again";
    // Switching the holder off and on makes it hand out the routes again, now reaching the late
    // tracker.
    holder.setActive(false);
    holder.setActive(true);
    EXPECT_EQ(late.path, paths._waypointsPositions);
}

}  // namespace
}  // namespace bl::test
