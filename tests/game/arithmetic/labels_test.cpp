// The label binder shows the value its object's name asks for, every frame.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/arithmetic/text_update_label.h"
#include "game/arithmetic/win_reward_check.h"
#include "tests/game/arithmetic/lane_fixture.h"

namespace bl {
namespace {

TEST(BoundLabels, EachNamedLabelShowsItsValue) {
    struct Case {
        float power;
        int winTotal;
        int diamonds;
        const char* coins;
        const char* win;
        const char* brain;
        const char* trophy;
    };
    const Case cases[] = {
        // With no zones on the track the payout is the result as it stands, never below 0.
        {3.0f, 12, 250, "250", "12", "3", "x1 = 12"},
        {0.0f, -4, 0, "0", "-4", "0", "x1 = 0"},
        {2.0f, 0, -7, "-7", "0", "2", "x1 = 0"},
        {5.0f, 2000000, 1, "1", "2000000", "5", "x1 = 2000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trophy);
        test::Lane lane(1);
        Settings::SetInt(keys::TOTAL_DIAMOND, c.diamonds);
        lane.level->Cur_Brain_Power = c.power;
        lane.level->WIN_ANS_TOTAL = c.winTotal;
        lane.g.frames(1);
        EXPECT_EQ(lane.text("Total_Coin_TXT"), c.coins);
        EXPECT_EQ(lane.text("WIN_ANS_TOTAL_TXT"), c.win);
        EXPECT_EQ(lane.text("BRAIN_TOTAL_TXT"), c.brain);
        EXPECT_EQ(lane.text("LVL_TROPHY_TOTAL_TXT"), c.trophy);
        // Names are compared exactly: a near miss keeps its own text.
        EXPECT_EQ(lane.text("Brain_Total_TXT"), "kept");
    }
}

// The text is rebuilt only when its values change, yet each frame still shows the current
// values, and a label that something else wrote over is put right on the next frame.
TEST(BoundLabels, FollowTheirValuesFrameByFrame) {
    test::Lane lane(1);
    lane.level->Cur_Brain_Power = 2.0f;
    lane.level->WIN_ANS_TOTAL = 5;
    lane.g.frames(2);
    EXPECT_EQ(lane.text("LVL_TROPHY_TOTAL_TXT"), "x1 = 5");
    lane.level->WIN_ANS_TOTAL = 6;  // only the result moves, not the multiplier
    lane.g.frames(1);
    EXPECT_EQ(lane.text("WIN_ANS_TOTAL_TXT"), "6");
    EXPECT_EQ(lane.text("LVL_TROPHY_TOTAL_TXT"), "x1 = 6");
    lane.level->Cur_Brain_Power = 0.0f;
    lane.g.frames(1);
    EXPECT_EQ(lane.text("BRAIN_TOTAL_TXT"), "0");
    lane.find("BRAIN_TOTAL_TXT")->getComponent<Text>()->text = "scribbled";
    lane.g.frames(1);
    EXPECT_EQ(lane.text("BRAIN_TOTAL_TXT"), "0");
    lane.level->Cur_Brain_Power = 2.0f;  // back to an earlier value: not mistaken for unchanged
    lane.g.frames(1);
    EXPECT_EQ(lane.text("BRAIN_TOTAL_TXT"), "2");
    lane.level->WIN_ANS_TOTAL = 5;
    lane.g.frames(1);
    EXPECT_EQ(lane.text("LVL_TROPHY_TOTAL_TXT"), "x1 = 5");
}

TEST(BoundLabels, NumbersAreWrittenWithUpToSevenSignificantDigits) {
    struct Case {
        float value;
        const char* want;
    };
    const Case cases[] = {
        {2.0f, "2"},
        {-3.0f, "-3"},
        {2.5f, "2.5"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {10000000.0f, "1E+07"},
        {0.1f, "0.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(labelNumber(c.value), c.want) << c.want;
}

// The board's second line promises what the win will pay: the result times the factor of the
// zone the brain power will carry the runner to (a zone stops a runner short of its need),
// and once the level is lost, nothing.
TEST(BoundLabels, TheResultBoardShowsWhatTheWinWillPay) {
    struct Case {
        float power;
        int winTotal;
        bool lost;
        const char* trophy;
    };
    const Case cases[] = {
        {1.0f, 15, false, "x1 = 15"},   {2.0f, 15, false, "x1.2 = 18"},
        {5.0f, 15, false, "x1.6 = 24"}, {6.0f, 15, false, "x2 = 30"},
        {9.0f, 7, false, "x2 = 14"},    {6.0f, -3, false, "x2 = 0"},
        {6.0f, 15, true, "lost = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trophy);
        test::Lane lane(1);
        // Zones out of scene order along the track: the board takes them by depth.
        struct Zone {
            float z;
            int m;
        };
        for (const Zone zone : {Zone{72.0f, 6}, Zone{70.0f, 2}, Zone{71.0f, 4}, Zone{69.0f, 1}}) {
            GameObject& o = CreateGameObject("Zone" + std::to_string(zone.m));
            o.transform().setPosition({0.0f, 0.0f, zone.z});
            auto& check = o.addComponent<Win_Reward_Check>();
            check.Win_1X = zone.m == 1, check.Win_2X = zone.m == 2, check.Win_4X = zone.m == 4,
            check.Win_6X = zone.m == 6;
            check.Brain_Power_Needed = zone.m == 1 ? 0 : zone.m;
        }
        lane.level->Cur_Brain_Power = c.power;
        lane.level->WIN_ANS_TOTAL = c.winTotal;
        if (c.lost) lane.match->player.player->StopAndFailDance();
        lane.g.frames(1);
        EXPECT_EQ(lane.text("LVL_TROPHY_TOTAL_TXT"), c.trophy);
    }
}

// Outside the level scene there is no level controller: the diamond label still works and
// the others keep their text instead of reading through a missing controller.
TEST(BoundLabels, WithoutALevelControllerOnlyTheDiamondLabelUpdates) {
    test::Lane lane(1);
    lane.g.frames(1);
    const std::string brain = lane.text("BRAIN_TOTAL_TXT");
    Destroy(lane.level->gameObject());
    lane.g.frames(1);
    Settings::SetInt(keys::TOTAL_DIAMOND, 42);
    lane.g.frames(1);
    EXPECT_EQ(lane.text("Total_Coin_TXT"), "42");
    EXPECT_EQ(lane.text("BRAIN_TOTAL_TXT"), brain);
}

}  // namespace
}  // namespace bl
