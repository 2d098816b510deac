#include "game/obstacles/obstacle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/game_world.h"
#include "tests/support/race_groups.h"

namespace bl {
namespace {

using test::ToldObstacle;

struct GroupTest : ::testing::Test {
    test::GameWorld g;
    test::GroupPaints paints;
    ToldObstacle* obstacle = &g.world.createObject("Obstacle").addComponent<ToldObstacle>();
};

// A hit inside the first 0.2 s acts at once; the reset then restores the scene colour at
// 0.2 s and only tells the obstacle and repaints at 0.3 s.
TEST_F(GroupTest, ResetRestoresSceneColourAtPointTwoAndRepaintsAtPointThree) {
    test::GroupRig group = test::buildGroup(g.world, true, *obstacle, &paints);
    group.system->ChangeState();
    EXPECT_FALSE(group.system->GetIsCurrentlyRed());
    EXPECT_EQ(obstacle->told, std::vector<bool>{false});
    EXPECT_EQ(group.partLook(), "Green");
    EXPECT_EQ(group.part2Look(), "Green2");

    g.frames(11);  // 0.18 s
    EXPECT_FALSE(group.system->GetIsCurrentlyRed());

    g.frames(4);  // 0.25 s: state back, parts and obstacle not yet
    EXPECT_TRUE(group.system->GetIsCurrentlyRed());
    EXPECT_EQ(group.partLook(), "Green");
    EXPECT_EQ(obstacle->told, std::vector<bool>{false});

    g.frames(5);  // 0.33 s
    EXPECT_EQ(obstacle->told, (std::vector<bool>{false, true}));
    EXPECT_EQ(group.partLook(), "Red");
    EXPECT_EQ(group.part2Look(), "Red2");
}

TEST_F(GroupTest, FirstEnablingKeepsTheSceneLookUntilPointThree) {
    test::GroupRig group = test::buildGroup(g.world, false, *obstacle, &paints);
    g.frames(15);
    EXPECT_EQ(group.partLook(), "SceneLook");
    EXPECT_TRUE(obstacle->told.empty());
    g.frames(5);
    EXPECT_EQ(group.partLook(), "Green");
    EXPECT_EQ(obstacle->told, std::vector<bool>{false});
}

// A flipped group stays flipped while enabled, and each new enabling runs the reset again.
TEST_F(GroupTest, ReenablingReturnsToTheSceneStateButNothingElseDoes) {
    test::GroupRig group = test::buildGroup(g.world, false, *obstacle, &paints);
    g.frames(20);
    group.system->ChangeState();
    g.seconds(5.0f);
    EXPECT_TRUE(group.system->GetIsCurrentlyRed());
    EXPECT_EQ(group.partLook(), "Red");

    group.object->setActive(false);
    group.object->setActive(true);
    g.frames(15);
    EXPECT_FALSE(group.system->GetIsCurrentlyRed());
    EXPECT_EQ(group.partLook(), "Red");
    g.frames(5);
    EXPECT_EQ(group.partLook(), "Green");
    EXPECT_EQ(obstacle->told, (std::vector<bool>{false, true, false}));
}

TEST(GroupRepaint, FallsBackToGreenAndLeavesUnpaintedPartsAlone) {
    struct Case {
        bool startRed;  // the flip goes to the other colour
        bool haveRed, haveGreen;
        const char* want;
        const char* want2;
    };
    const Case cases[] = {
        {false, true, true, "Red", "Red2"},
        {false, false, true, "Green", "Green2"},  // red without a red material shows green
        {false, false, false, "SceneLook", "SceneLook"},
        {true, true, true, "Green", "Green2"},
        {true, true, false, "SceneLook", "SceneLook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "startRed " << c.startRed << " red " << c.haveRed
                                          << " green " << c.haveGreen);
        test::GameWorld w;
        test::GroupPaints p;
        ToldObstacle& told = w.world.createObject("Obstacle").addComponent<ToldObstacle>();
        test::GroupRig group = test::buildGroup(w.world, c.startRed, told, &p);
        w.frames(20);
        group.part->setMaterial(&p.sceneLook);
        group.part2->setMaterial(&p.sceneLook);
        if (!c.haveRed) group.system->redColor = group.system->B2_redColor = nullptr;
        if (!c.haveGreen) group.system->greenColor = group.system->B2_greenColor = nullptr;
        const std::size_t toldBefore = told.told.size();

        group.system->ChangeState_2();
        EXPECT_EQ(group.system->GetIsCurrentlyRed(), !c.startRed);
        EXPECT_EQ(group.partLook(), c.want);
        EXPECT_EQ(group.part2Look(), c.want2);
        EXPECT_EQ(told.told.size(), toldBefore);  // the second-group flip tells nobody
    }
}

}  // namespace
}  // namespace bl
