// The label binder shows the value its object's name asks for, every frame.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/arithmetic/text_update_label.h"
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
        {3.0f, 12, 250, "250", "12", "3", "= 36"},
        {0.0f, -4, 0, "0", "-4", "0", "= -4"},
        {2.0f, 0, -7, "-7", "0", "2", "= 0"},
        // Past seven digits the product turns to exponent notation.
        {5.0f, 2000000, 1, "1", "2000000", "5", "= 1e+07"},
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
    EXPECT_EQ(lane.text("LVL_TROPHY_TOTAL_TXT"), "= 10");
    lane.level->WIN_ANS_TOTAL = 6;  // only the second value of the trophy label moves
    lane.g.frames(1);
    EXPECT_EQ(lane.text("WIN_ANS_TOTAL_TXT"), "6");
    EXPECT_EQ(lane.text("LVL_TROPHY_TOTAL_TXT"), "= 12");
    lane.level->Cur_Brain_Power = 0.0f;  // at no power the trophy shows the bare total
    lane.g.frames(1);
    EXPECT_EQ(lane.text("BRAIN_TOTAL_TXT"), "0");
    EXPECT_EQ(lane.text("LVL_TROPHY_TOTAL_TXT"), "= 6");
    lane.find("BRAIN_TOTAL_TXT")->getComponent<Text>()->text = "scribbled";
    lane.g.frames(1);
    EXPECT_EQ(lane.text("BRAIN_TOTAL_TXT"), "0");
    lane.level->Cur_Brain_Power = 2.0f;  // back to an earlier value: not mistaken for unchanged
    lane.g.frames(1);
    EXPECT_EQ(lane.text("BRAIN_TOTAL_TXT"), "2");
    EXPECT_EQ(lane.text("LVL_TROPHY_TOTAL_TXT"), "= 12");
}

TEST(BoundLabels, NumbersAreWrittenWithUpToSevenSignificantDigits) {
    struct Case {
        float value;
        const char* want;
    };
    const Case cases[] = {
        {2.0f, "2"}, {-3.0f, "-3"}, {2.5f, "2.5"}, {1234567.0f, "1234567"},
        {9999999.0f, "9999999"}, {10000000.0f, "1e+07"}, {0.1f, "0.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(labelNumber(c.value), c.want) << c.want;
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
