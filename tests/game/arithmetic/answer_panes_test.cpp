// Running through an answer pane: a right pane raises the brain power, a wrong one lowers it,
// a wrong one with no brain power left loses the level; every pane taken shatters and goes.
#include <gtest/gtest.h>

#include <string>

#include "game/arithmetic/math_door_glass.h"
#include "tests/game/arithmetic/lane_fixture.h"

namespace bl {
namespace {

TEST(AnswerPanes, APaneChangesTheBrainPowerShattersAndLosesAtZero) {
    struct Case {
        const char* name;
        const char* pane;
        float power, wantPower;
        const char* sound;  // "Plus" or "Minus"
        const char* reaction;
        bool lost;
    };
    const Case cases[] = {
        {"right at 9", "PaneRight", 9.0f, 10.0f, "Plus", "right", false},
        {"wrong at 1", "PaneWrong", 1.0f, 0.0f, "Minus", "wrong", false},
        {"second wrong at 0", "PaneWrong2", 0.0f, 0.0f, "Minus", "wrong", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Lane lane(1);
        lane.level->Cur_Brain_Power = c.power;
        const Vector3 at = lane.find(c.pane)->transform().position();
        lane.touch(lane.match->player, c.pane);

        EXPECT_EQ(lane.level->Cur_Brain_Power, c.wantPower);
        EXPECT_EQ(lane.reaction(), c.reaction);
        EXPECT_EQ(lane.find(c.pane), nullptr);
        for (const char* effect : {"Collect_Effect", "Break_Door_Glass"}) {
            ASSERT_EQ(lane.count(effect), 1) << effect;
            EXPECT_EQ(lane.find(effect)->transform().position(), at) << effect;
        }
        EXPECT_EQ(lane.g.audio.plays(c.sound), 1);
        EXPECT_EQ(lane.g.audio.plays(std::string(c.sound) == "Plus" ? "Minus" : "Plus"), 0);
        EXPECT_EQ(lane.g.audio.plays("Glass"), 1);
        EXPECT_EQ(lane.g.haptics.events.size(),
                  1u + (c.lost ? 1u : 0u));  // the fail dance adds its own
        EXPECT_EQ(lane.log.contains("GAme Over"), c.lost);
        EXPECT_EQ(lane.match->player.player->isGameOver, c.lost);
        EXPECT_FALSE(lane.match->player.player->IS_Obstacle);
        lane.g.seconds(1.5f);
        EXPECT_EQ(lane.match->restart->activeSelf(), c.lost);
    }
}

TEST(AnswerPanes, TheOpponentPassesThroughAPaneWithoutEffect) {
    test::Lane lane(1);
    lane.touch(lane.match->enemy, "PaneRight");
    EXPECT_NE(lane.find("PaneRight"), nullptr);
    EXPECT_EQ(lane.level->Cur_Brain_Power, 1.0f);
    EXPECT_EQ(lane.count("Break_Door_Glass"), 0);
    EXPECT_EQ(lane.g.audio.plays("Glass"), 0);
}

// Without the level controller a right pane still plays its sound, a wrong one neither sound
// nor loss; both still shatter with their glass sound and vibration.
TEST(AnswerPanes, WithoutALevelControllerOnlyTheShatteringRemains) {
    struct Case {
        const char* pane;
        int plus;
    };
    for (const Case c : {Case{"PaneRight", 1}, Case{"PaneWrong", 0}}) {
        SCOPED_TRACE(c.pane);
        test::Lane lane(1);
        Destroy(lane.level->gameObject());
        lane.g.frames(1);
        ASSERT_FALSE(playArea::instance);
        lane.touch(lane.match->player, c.pane);
        EXPECT_EQ(lane.find(c.pane), nullptr);
        EXPECT_EQ(lane.g.audio.plays("Plus"), c.plus);
        EXPECT_EQ(lane.g.audio.plays("Minus"), 0);
        EXPECT_EQ(lane.g.audio.plays("Glass"), 1);
        EXPECT_EQ(lane.g.haptics.events.size(), 1u);
        EXPECT_EQ(lane.count("Break_Door_Glass"), 1);
        EXPECT_FALSE(lane.match->player.player->isGameOver);
    }
}

// The vibration switch off: panes shatter and sound the same but the phone stays still.
TEST(AnswerPanes, ThePaneVibratesOnlyWhenVibrationIsOn) {
    test::Lane lane(1);
    Settings::SetInt(keys::VibrateOnOff, 1);
    lane.touch(lane.match->player, "PaneRight");
    EXPECT_EQ(lane.find("PaneRight"), nullptr);
    EXPECT_EQ(lane.g.audio.plays("Glass"), 1);
    EXPECT_TRUE(lane.g.haptics.events.empty());
}

// A pane answers once: a second call in the same frame, before the pane is gone (two colliders
// of one runner, or a bound button), changes nothing more.
TEST(AnswerPanes, APaneAnswersOnlyOnceEvenBeforeItIsGone) {
    test::Lane lane(1);
    auto* pane = lane.find("PaneRight")->getComponent<Math_Door_Glass>();
    pane->CheckAnswer(true);
    pane->CheckAnswer(true);
    EXPECT_EQ(lane.level->Cur_Brain_Power, 2.0f);
    EXPECT_EQ(lane.g.audio.plays("Glass"), 1);
    EXPECT_EQ(lane.count("Break_Door_Glass"), 1);
    lane.g.frames(1);
    EXPECT_EQ(lane.find("PaneRight"), nullptr);
}

// A set takes one answer: a runner gliding on from the pane it broke into a neighbour of the
// same set scores nothing there, whichever pane came first; the neighbour stays standing.
TEST(AnswerPanes, ASetCountsOnlyTheFirstPaneARunnerBreaks) {
    struct Case {
        const char* first;
        const char* second;
        float wantPower;
    };
    for (const Case c : {Case{"PaneRight", "PaneWrong", 2.0f}, Case{"PaneWrong", "PaneRight", 0.0f},
                         Case{"PaneWrong", "PaneWrong2", 0.0f}}) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        test::Lane lane(1);
        lane.touch(lane.match->player, c.first);
        lane.leave(lane.match->player);
        lane.g.audio.clear();
        lane.touch(lane.match->player, c.second);
        EXPECT_EQ(lane.level->Cur_Brain_Power, c.wantPower);
        EXPECT_FALSE(lane.match->player.player->isGameOver);
        EXPECT_NE(lane.find(c.second), nullptr);
        EXPECT_EQ(lane.count("Break_Door_Glass"), 1);
        EXPECT_EQ(
            lane.g.audio.plays("Plus") + lane.g.audio.plays("Minus") + lane.g.audio.plays("Glass"),
            0);
    }
}

// A level built without a match manager: the last wrong answer logs its line and the pane
// still shatters; there is no run to stop and nothing breaks.
TEST(AnswerPanes, AWrongPaneAtZeroWithoutAMatchManagerStillShatters) {
    test::Lane lane(1);
    Destroy(lane.match->match->gameObject());
    lane.g.frames(1);
    lane.level->Cur_Brain_Power = 0.0f;
    lane.touch(lane.match->player, "PaneWrong");
    EXPECT_TRUE(lane.log.contains("GAme Over"));
    EXPECT_EQ(lane.find("PaneWrong"), nullptr);
    EXPECT_EQ(lane.g.audio.plays("Minus"), 1);
    EXPECT_FALSE(lane.match->player.player->isGameOver);
}

}  // namespace
}  // namespace bl
