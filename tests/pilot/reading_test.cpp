// What the autopilot works out from what it reads: the sum on screen, a pane's answer, the
// result of a path through the finish gates, and which lanes a swipe can reach.
#include <gtest/gtest.h>

#include "pilot/gate_planner.h"
#include "pilot/question_solver.h"

namespace bl {
namespace {

TEST(QuestionReading, WorksOutTheSumsDesignersWrite) {
    struct Case {
        const char* question;
        bool solvable;
        double answer;
    };
    const Case cases[] = {
        {"2 + 3 = ?", true, 5},
        {"12 - 15 = ?", true, -3},
        {"3 x 4 = ?", true, 12},
        {"3 \xC3\x97 4 = ?", true, 12},  // ×
        {"8 \xC3\xB7 2 = ?", true, 4},   // ÷
        {"9 / 2 = ?", true, 4.5},
        {"2 + 3 * 4 = ?", true, 14},  // precedence as written on paper
        {"(2 + 3) * 4 = ?", true, 20},
        {"7 \xE2\x88\x92 2", true, 5},  // − and no "= ?"
        {"", false, 0},
        {"Well done!", false, 0},
        {"5 / 0 = ?", false, 0},
        {"3 + ? = 5", false, 0},
        {"2 + = ?", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const std::optional<double> v = solveQuestion(c.question);
        ASSERT_EQ(v.has_value(), c.solvable);
        if (c.solvable) {
            EXPECT_DOUBLE_EQ(*v, c.answer);
        }
    }
}

TEST(QuestionReading, ComparesPaneTextsAsNumbers) {
    EXPECT_TRUE(answers("5", 5));
    EXPECT_TRUE(answers(" 05 ", 5));
    EXPECT_TRUE(answers("-3", -3));
    EXPECT_TRUE(answers("4.5", 4.5));
    EXPECT_FALSE(answers("6", 5));
    EXPECT_FALSE(answers("five", 5));
    EXPECT_FALSE(answers("", 0));
}

TEST(GateFold, FoldsLeftToRightAsTheGameDoes) {
    struct Case {
        std::vector<int> numbers;
        std::vector<char> ops;
        std::int32_t result;
    };
    const Case cases[] = {
        {{7, 9}, {'-'}, -2},
        {{3, 4, 2}, {'+', '*'}, 14},
        {{2, 9, 2}, {'-', '/'}, -3},
        {{5, 0}, {'/'}, 0},
        {{6}, {}, 6},
        {{}, {'+'}, 0},
        {{2, 3}, {'*', '+'}, 6},
        {{2147483647, 1}, {'+'}, -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(foldGates(c.numbers, c.ops), c.result);
}

TEST(LaneSteps, ASwipeGoesToASideAndNeverBackToTheCentre) {
    struct Case {
        int from, to, steps;
        bool allowed;
    };
    const Case cases[] = {
        {0, 0, 0, true},  {0, 1, 1, true},  {0, -1, 1, true}, {0, 1, 0, false},
        {1, -1, 1, true}, {-1, 1, 1, true}, {1, 0, 5, false}, {-1, -1, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(laneStepAllowed(c.from, c.to, c.steps), c.allowed)
            << c.from << " -> " << c.to << " in " << c.steps;
}

GateOption num(int n) {
    return {GateOption::Kind::Number, n, 0};
}
GateOption op(char o) {
    return {GateOption::Kind::Operator, 0, o};
}

TEST(GatePlanning, TakesThePathWithTheBestResult) {
    // Left lane: 2, "-", 9 (result -7); right lane: 8, "*", 3 (result 24).
    std::vector<GateRow> rows(3);
    rows[0].z = 10, rows[0].lanes = {num(2), GateOption{}, num(8)};
    rows[1].z = 12, rows[1].lanes = {op('-'), GateOption{}, op('*')};
    rows[2].z = 14, rows[2].lanes = {num(9), GateOption{}, num(3)};
    // Room for one swipe before the first row and none between rows: one lane all the way.
    GatePlan plan = planGates(rows, -1, 7.0f, 0.4f);
    ASSERT_TRUE(plan.any);
    EXPECT_EQ(plan.lane, 1);
    EXPECT_EQ(plan.result, 24);

    // With room to swipe between rows, mixing lanes does better: 8, "*", 9 = 72.
    plan = planGates(rows, -1, 0.0f, 1.0f);
    EXPECT_EQ(plan.lane, 1);
    EXPECT_EQ(plan.result, 72);

    // A spike in the right lane at the first row leaves the left lane.
    rows[0].blocked = {false, true, true};
    plan = planGates(rows, -1, 0.0f, 1.0f);
    EXPECT_EQ(plan.lane, -1);

    // Rows already decided only add what was taken.
    for (GateRow& r : rows) r.decided = true;
    EXPECT_FALSE(planGates(rows, 1, 20.0f, 1.0f).any);
}

}  // namespace
}  // namespace bl
