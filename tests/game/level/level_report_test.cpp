/*
 * Checks how a level's state is read from outside the level: from panes that break, from the
 * dialogs and values of the live UIManager and playArea, and from the saved keys. The tally is a
 * small cycle of watch, update and clear, where watch has to come before the panes break. The
 * outcome depends on which dialog is active, and the remaining readers take the store as an
 * argument. The tests build their objects by hand in a GameWorld, so no scene file is involved.
 */
#include "game/level/level_report.h"

#include <gtest/gtest.h>

#include "game/arithmetic/math_door_glass.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/race/ui_manager.h"
#include "platform/core/scene.h"
#include "tests/support/game_world.h"

namespace bl {
namespace {

// Panes are told apart by the answer they carry: a tally that mixed up the right and the
// wrong ones, counted a pane still standing, or one that was never on show fails here.
TEST(LevelReport, TalliesTheAnswerPanesThatBrokeRightAndWrong) {
    // Two right and three wrong panes stand in view, and one right pane is inactive. Breaking one
    // right and two wrong gives different counts, so swapped sides would show.
    test::GameWorld g;
    std::vector<GameObject*> right, wrong;
    for (int i = 0; i < 2; ++i) {
        GameObject& o = g.world.createObject("Right");
        o.addComponent<Math_Door_Glass>().IS_answer = true;
        right.push_back(&o);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& o = g.world.createObject("Wrong");
        o.addComponent<Math_Door_Glass>().IS_answer = false;
        wrong.push_back(&o);
    }
    GameObject& hidden = g.world.createObject("Hidden");
    hidden.addComponent<Math_Door_Glass>().IS_answer = true;
    hidden.setActive(false);

    level_report::AnswerTally tally;
    // Watching starts while the panes still stand; the tally has to know them before they are
    // destroyed.
    tally.watch();
    Destroy(*right[0]);
    Destroy(*wrong[0]);
    Destroy(*wrong[2]);
    Destroy(hidden);
    // The frame lets the destroyed objects leave the world before the tally looks for them.
    g.frames(1);
    tally.update();
    // Of the two right panes that were destroyed one was hidden, so the count is 1; counting the
    // hidden pane too would give 2.
    EXPECT_EQ(tally.right(), 1);
    EXPECT_EQ(tally.wrong(), 2);
    tally.update();  // a pane is counted once
    EXPECT_EQ(tally.right(), 1);
    EXPECT_EQ(tally.wrong(), 2);
    tally.clear();
    EXPECT_EQ(tally.right() + tally.wrong(), 0);
}

TEST(LevelReport, TheOutcomeIsDecidedByTheDialogOnShowAndTheBrainPowerIsRounded) {
    test::GameWorld g;
    // With no UIManager or playArea in place, the readers must answer undecided and empty instead
    // of failing.
    EXPECT_FALSE(level_report::outcome().decided());  // no level on show
    EXPECT_FALSE(level_report::brainPower());
    UIManager& ui = g.world.createObject("UI").addComponent<UIManager>();
    GameObject& win = g.world.createObject("Win");
    GameObject& restart = g.world.createObject("Restart");
    // Both dialogs start hidden, which is the state of a level still being played.
    win.setActive(false);
    restart.setActive(false);
    ui.LevelWin_Obj = win;
    ui.restartButton = restart;
    // The test sets the static instances itself and runs no frame, so the readers see just the
    // objects built here.
    UIManager::instance = ui;
    playArea& level = g.world.createObject("Level").addComponent<playArea>();
    playArea::instance = level;
    // 6.6 tells rounding from truncation: rounding gives the expected 7, truncation would give 6.
    level.Cur_Brain_Power = 6.6f;
    level.Final_Collect_RWD_Value = 42;

    EXPECT_FALSE(level_report::outcome().decided());
    win.setActive(true);
    EXPECT_TRUE(level_report::outcome().won);
    EXPECT_FALSE(level_report::outcome().lost);
    // The win dialog is hidden again before the restart dialog appears, so each outcome is read
    // with a single dialog on show.
    win.setActive(false);
    restart.setActive(true);
    EXPECT_TRUE(level_report::outcome().lost);
    EXPECT_FALSE(level_report::outcome().won);
    EXPECT_EQ(level_report::brainPower(), 7);
    EXPECT_EQ(level_report::plainReward(), 42);
    // The static instances outlive this test's world, so they are cleared before its objects go
    // away.
    UIManager::instance = nullptr;
    playArea::instance = nullptr;
}

TEST(LevelReport, ReadsTheLevelsPlaceAndTheVideoRequestFromTheStore) {
    test::GameWorld g;
    // Starting at a slot sets both the slot and the shown number to 7 and marks the one-time
    // set-up as done.
    level_report::startAtSlot(*g.store, 7);
    EXPECT_EQ(level_report::slot(*g.store), 7);
    EXPECT_EQ(level_report::shown(*g.store), 7);
    EXPECT_EQ(g.store->getInt(keys::GAME_LEVEL_Direct1), keys::kOneTimeDone);
    g.store->setInt(keys::TOTAL_DIAMOND, 615);
    EXPECT_EQ(level_report::balance(*g.store), 615);
    g.store->setInt(keys::REWARD_ADS_CALL, keys::kRewardDoubleLevelReward);
    EXPECT_EQ(level_report::videoRequest(*g.store), keys::kRewardDoubleLevelReward);
    using P = level_report::VideoPays;
    // A request of 0 means no video was asked for. The free item and the level skip are both
    // reported as Other, so only diamonds and the doubled reward have results of their own.
    const std::pair<int, P> cases[] = {{0, P::Nothing},
                                       {keys::kRewardFreeDiamonds, P::FreeDiamonds},
                                       {keys::kRewardDoubleLevelReward, P::DoubleReward},
                                       {keys::kRewardFreeItem, P::Other},
                                       {keys::kRewardSkipLevel, P::Other}};
    for (const auto& [request, pays] : cases)
        EXPECT_EQ(level_report::videoPays(request), pays) << request;
}

}  // namespace
}  // namespace bl
