// The finish-line result: gate values folded strictly left to right in wrapping int32
// arithmetic, and the level controller's tally that keeps it current every 0.1 s.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/arithmetic/result_fold.h"
#include "game/level/play_area.h"
#include "platform/core/time.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

// The fold is first checked on its own with a table of lists, then through a level controller
// whose NUMBER and OPERATOR lists grow while the world runs. Operator i joins the running result
// with number i + 1, so the lists may differ in length for a while. The controller refreshes
// WIN_ANS_TOTAL only on its periodic tally, so each change needs enough game time before it is
// read.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(GateFold, FoldsLeftToRightWithoutPrecedence) {
    struct Case {
        const char* what;
        std::vector<int> numbers;
        std::vector<std::string> operators;
        // Returned only when there are no numbers, as with 41 below; otherwise the fold starts
        // from the first number.
        int current;
        int expected;
    };
    // Traced: 2 - 9 = -7, and -7 / 2 gives -3, not -4. 65536 * 65536 is 2^32, whose low 32 bits
    // are 0. kMin / -1 would be 2^31, one above kMax, so it wraps to kMin; plain signed arithmetic
    // would be undefined there.
    const Case cases[] = {
        {"no precedence: (3 + 4) * 2", {3, 4, 2}, {"+", "*"}, 0, 14},
        {"subtraction below zero", {7, 9}, {"-"}, 0, -2},
        {"integer division", {8, 3}, {"/"}, 0, 2},
        {"division truncates toward zero", {2, 9, 2}, {"-", "/"}, 0, -3},
        {"division by a zero brain power gives 0", {5, 0}, {"/"}, 0, 0},
        {"a lone number is the result", {6}, {}, 0, 6},
        {"no numbers keeps the current value", {}, {"+"}, 41, 41},
        {"an operator taken first pairs with the second number", {4, 5}, {"+"}, 0, 9},
        {"an operator without a partner number is skipped", {2, 3}, {"*", "+"}, 0, 6},
        {"an unknown operator changes nothing but keeps its place", {2, 3, 4}, {"%", "+"}, 0, 6},
        {"the current value never leaks into a fold with numbers", {1}, {}, 99, 1},
        {"overflow wraps round", {kMax, 1}, {"+"}, 0, kMin},
        {"underflow wraps round", {kMin, 1}, {"-"}, 0, kMax},
        {"a product that does not fit wraps", {65536, 65536}, {"*"}, 0, 0},
        {"the one quotient that does not fit wraps to itself", {kMin, -1}, {"/"}, 0, kMin},
        {"negative divided by negative", {-7, -2}, {"/"}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(foldLeftToRight(c.numbers, c.operators, c.current), c.expected);
        // Recomputed from the lists each time: folding again gives the same.
        EXPECT_EQ(foldLeftToRight(c.numbers, c.operators, c.expected), c.expected);
    }
}

// Each test gets a new world and level; the world owns the level, and the first frame runs before
// a test touches the lists.
struct TallyTest : ::testing::Test {
    test::GameWorld g;
    playArea* level = nullptr;
    void SetUp() override {
        level = &g.world.createObject("Level").addComponent<playArea>();
        g.frames(1);
    }
};

TEST_F(TallyTest, KeepsTheResultCurrentAsGatesAreTaken) {
    EXPECT_EQ(level->WIN_ANS_TOTAL, 0) << "no gate taken: the result stays";
    level->NUMBER.push_back(7);
    g.frames(7);  // a little over one tally period
    EXPECT_EQ(level->WIN_ANS_TOTAL, 7);
    level->OPERATOR.push_back("-");
    g.frames(7);
    EXPECT_EQ(level->WIN_ANS_TOTAL, 7) << "an operator alone waits for its number";
    level->NUMBER.push_back(9);
    g.frames(7);
    EXPECT_EQ(level->WIN_ANS_TOTAL, -2);
    // Many tally periods pass here; a tally that folded onto its previous total would drift away
    // from 7 - 9 = -2.
    g.seconds(2.0f);
    EXPECT_EQ(level->WIN_ANS_TOTAL, -2) << "the fold is idempotent";
}

TEST_F(TallyTest, WaitsInGameTimeSoAPauseHoldsIt) {
    Time::setTimeScale(0.0f);
    level->NUMBER = {3, 4};
    level->OPERATOR = {"*"};
    // Far longer than one period, yet no tally runs while the time scale is 0.
    g.seconds(1.0f);
    EXPECT_EQ(level->WIN_ANS_TOTAL, 0);
    Time::setTimeScale(1.0f);
    g.frames(7);
    EXPECT_EQ(level->WIN_ANS_TOTAL, 12);
}

}  // namespace
}  // namespace bl
