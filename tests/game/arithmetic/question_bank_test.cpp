// The question bank from a scene file: the saved level picks the question set, door sets carry
// the current answers and follow the bank, next-question triggers walk the level, and a bank
// whose lists disagree is refused at load.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/arithmetic/math_door_glass.h"
#include "tests/game/arithmetic/lane_fixture.h"

namespace bl {
namespace {

TEST(QuestionBank, TheSavedLevelPicksTheQuestionAndTheDoorsShowItsAnswers) {
    struct Case {
        int savedLevel;
        const char* question;
        const char* answers;  // right, first wrong, second wrong
    };
    const Case cases[] = {
        {1, "1 + 1", "2 3 1"},
        {2, "5 - 1", "4 3 5"},
        {3, "2 x 5", "10 12 7"},
        // Past the bank's levels the labels go blank rather than read past the data.
        {4, "", "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedLevel);
        test::Lane lane(c.savedLevel);
        ASSERT_NE(lane.bank, nullptr);
        EXPECT_EQ(lane.bank->Cur_Lvl_NO, c.savedLevel - 1);
        EXPECT_EQ(lane.text("Question_TXT"), c.question);
        EXPECT_EQ(lane.answers(), c.answers);
    }
}

// A level of three questions: two triggers step to the last question, the third hides the
// label, a fourth changes nothing; the doors ahead follow within 0.1 s once their refresh runs.
TEST(QuestionBank, NextQuestionTriggersWalkTheLevelAndThenHideTheLabel) {
    test::Lane lane(1);
    lane.g.seconds(1.0f);  // the doors' refresh has begun
    struct Step {
        int wantQ;
        bool labelShown;
        const char* question;
        const char* answers;
    };
    const Step steps[] = {
        {1, true, "2 + 2", "4 5 3"},
        {2, true, "3 + 3", "6 7 5"},
        {2, false, "", "6 7 5"},
        {2, false, "", "6 7 5"},
    };
    for (const Step& s : steps) {
        lane.touch(lane.match->player, "NextQuestion");
        lane.leave(lane.match->player);
        lane.g.frames(1);  // 6 frames = 0.1 s since the contact
        EXPECT_EQ(lane.bank->Cur_Q_NO, s.wantQ);
        EXPECT_EQ(lane.bank->Question_TXT->gameObject().activeSelf(), s.labelShown);
        if (s.labelShown) {
            EXPECT_EQ(lane.text("Question_TXT"), s.question);
        }
        EXPECT_EQ(lane.answers(), s.answers);
    }
}

TEST(QuestionBank, OnlyThePlayersRunnerMovesTheQuestionOn) {
    test::Lane lane(1);
    lane.touch(lane.match->enemy, "NextQuestion");
    EXPECT_EQ(lane.bank->Cur_Q_NO, 0);
    EXPECT_EQ(lane.text("Question_TXT"), "1 + 1");
}

// The scene's start question counts: a bank starting at question 1 shows its answers at once.
TEST(QuestionBank, ADoorSetMadeWhileAQuestionIsCurrentShowsThatQuestion) {
    test::Lane lane(1, R"(, "Cur_Q_NO": 1)");
    EXPECT_EQ(lane.text("Question_TXT"), "2 + 2");
    EXPECT_EQ(lane.answers(), "4 5 3");
}

TEST(DoorShuffle, TheDrawPutsOneOfTheTwoDoorsInTheOffsetPlace) {
    test::Lane lane(1);
    auto* doors = lane.find("Doors")->getComponent<Door_Answer_Manage>();
    GameObject& a = *lane.find("DoorA");
    GameObject& b = *lane.find("DoorB");
    const Vector3 offset{Door_Answer_Manage::kOffsetPlaceX, 0.0f, 0.0f};
    for (int r = 0; r < 9; ++r) {
        SCOPED_TRACE(r);
        doors->Place_Doors(r);
        const bool firstOffset = r == 0 || r == 3 || r == 6;
        EXPECT_EQ(a.transform().localPosition(), firstOffset ? offset : Vector3{});
        EXPECT_EQ(b.transform().localPosition(), firstOffset ? Vector3{} : offset);
    }
}

// Only the first two doors move: a third keeps the place the scene gave it, whatever the draw.
TEST(DoorShuffle, AThirdDoorKeepsItsPlace) {
    test::Lane lane(1);
    auto* doors = lane.find("Doors")->getComponent<Door_Answer_Manage>();
    GameObject& extra = *lane.find("DoorC");
    doors->Door_Obj.push_back(extra);
    for (int r = 0; r < 9; ++r) {
        SCOPED_TRACE(r);
        doors->Place_Doors(r);
        EXPECT_EQ(extra.transform().localPosition(), (Vector3{-1.068f, 0.0f, 0.0f}));
        const bool firstOffset = r % 3 == 0;
        EXPECT_EQ(lane.find("DoorA")->transform().localPosition().x,
                  firstOffset ? Door_Answer_Manage::kOffsetPlaceX : 0.0f);
    }
}

// The draw at creation comes from the seeded generator: one seed, one layout; across seeds
// both layouts occur, and neither door keeps the place the scene gave it.
TEST(DoorShuffle, TheLayoutAtCreationFollowsTheSeed) {
    auto layout = [](std::uint64_t seed) {
        test::Lane lane(1, "", seed);
        const Vector3 a = lane.find("DoorA")->transform().localPosition();
        const Vector3 b = lane.find("DoorB")->transform().localPosition();
        EXPECT_TRUE((a == Vector3{} && b.x == Door_Answer_Manage::kOffsetPlaceX) ||
                    (b == Vector3{} && a.x == Door_Answer_Manage::kOffsetPlaceX));
        return a.x == Door_Answer_Manage::kOffsetPlaceX ? "A" : "B";
    };
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const std::string first = layout(seed);
        EXPECT_EQ(layout(seed), first) << seed;
        seen.insert(first);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B"}));
}

TEST(QuestionBank, UnsoundQuestionDataIsRefusedInOneLine) {
    struct Case {
        const char* name;
        const char* bankFields;
        const char* from;  // replaced by `to` in the lane's scene; empty for none
        const char* to;
        const char* want;
    };
    const Case cases[] = {
        {"an answer list short of a level", "",
         R"("LVL_Answer2": [ { "ref": "l1" }, { "ref": "l2" }, { "ref": "l3" } ])",
         R"("LVL_Answer2": [ { "ref": "l1" }, { "ref": "l2" } ])",
         "levels_Q has 3 levels but LVL_Answer1/2/3 have 3/2/3"},
        {"a question without its second wrong answer", "", R"("Wrong_Ans3": ["5", "5"])",
         R"("Wrong_Ans3": ["5"])", "level 2 has 2 questions but 2/2/1 answers"},
        {"a door set with one door", "",
         R"("Door_Obj": [ { "ref": "doorA" }, { "ref": "doorB" } ])",
         R"("Door_Obj": [ { "ref": "doorA" } ])", "Door_Obj needs at least 2 doors"},
        {"a negative question index", R"(, "Cur_Q_NO": -1)", "", "", "Cur_Q_NO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RaceWorld g;
        std::map<std::string, std::string> files = test::laneFiles(c.bankFields);
        std::string& scene = files["scenes/Lane.json"];
        const std::string from = c.from;
        if (!from.empty()) {
            ASSERT_NE(scene.find(from), std::string::npos);
            scene.replace(scene.find(from), from.size(), c.to);
        }
        SceneSourceOpenResult opened = JsonSceneSource::fromFiles(files);
        ASSERT_TRUE(opened.source) << opened.error;
        std::string error;
        EXPECT_EQ(opened.source->prepare("Lane", error), nullptr);
        EXPECT_EQ(error.rfind("scenes/Lane.json: /objects/", 0), 0u) << error;
        EXPECT_NE(error.find(c.want), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The bank the game ships covers every level the level flow reaches, one right and two
// different wrong answers per question, none blank.
TEST(QuestionBank, TheShippedBankCoversEveryLevel) {
    test::GameWorld g;
    SceneSourceOpenResult opened = JsonSceneSource::open(BRAINLANE_ASSET_DIR);
    ASSERT_TRUE(opened.source) << opened.error;
    opened.source->install(g.world);
    const Prefab* prefab = Resources::Load("Maths_Question_Manager");
    ASSERT_NE(prefab, nullptr);
    auto* bank = Instantiate(*prefab).getComponent<Maths_Question_Manager>();
    ASSERT_NE(bank, nullptr);
    for (int slot = 1; slot <= 10; ++slot) {
        SCOPED_TRACE(slot);
        bank->Cur_Lvl_NO = slot - 1;
        const int n = bank->Current_Level_Question_Count();
        EXPECT_GT(n, 0);
        for (bank->Cur_Q_NO = 0; bank->Cur_Q_NO < n; ++bank->Cur_Q_NO) {
            const std::set<std::string> answers{bank->Current_Right_Answer(),
                                                bank->Current_Wrong_Answer1(),
                                                bank->Current_Wrong_Answer2()};
            EXPECT_FALSE(bank->Current_Question().empty());
            EXPECT_EQ(answers.size(), 3u) << bank->Current_Question();
            EXPECT_EQ(answers.count(""), 0u);
        }
    }
    opened.source->uninstall();
}

// The shipped door set beside the shipped bank: each pane's label carries the answer its
// IS_answer promises, and the next-question volume behind it moves the bank on.
TEST(QuestionBank, TheShippedDoorSetCarriesTheRightAnswerOnItsRightPane) {
    test::RaceWorld g;
    SceneSourceOpenResult opened = JsonSceneSource::open(BRAINLANE_ASSET_DIR);
    ASSERT_TRUE(opened.source) << opened.error;
    opened.source->install(g.world);
    auto* bank = Instantiate(*Resources::Load("Maths_Question_Manager"))
                     .getComponent<Maths_Question_Manager>();
    GameObject& doors =
        Instantiate(*Resources::Load("Door_Set"), {0.0f, 0.0f, 10.0f}, Quaternion{});
    g.frames(1);
    int right = 0;
    for (Math_Door_Glass* pane : doors.getComponentsInChildren<Math_Door_Glass>()) {
        const std::string shown = pane->gameObject().getComponentInChildren<TextMesh>()->text;
        EXPECT_EQ(shown == bank->Current_Right_Answer(), pane->IS_answer) << shown;
        EXPECT_FALSE(shown.empty());
        right += pane->IS_answer ? 1 : 0;
    }
    EXPECT_EQ(right, 1);

    GameObject& runner = g.world.createObject("Runner", nullptr, false);
    runner.tag = "Player";
    test::kinematicRunnerParts(runner);
    runner.transform().setPosition({0.0f, 1.0f, 13.0f});
    g.world.bringToLife(runner);
    g.frames(3);
    EXPECT_EQ(bank->Cur_Q_NO, 1);
    opened.source->uninstall();
}

}  // namespace
}  // namespace bl
