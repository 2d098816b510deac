/*
 * Checks the match dialogs by driving a test::MatchRig through its UIManager, its LevelManager and
 * the back key, then reading which panels are shown, which sounds played and the time scale. Table
 * tests build a new world for each row so that no panel or sound count carries over, while the
 * DialogTest cases share one setup and must call open() before they touch the rig. A frame is run
 * after a rig is built, because the panels are arranged at scene start. The last test uses scenes
 * built in code instead, since a restart needs something to load.
 */
#include "game/race/ui_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/common/keys.h"
#include "game/race/level_manager.h"
#include "platform/core/time.h"
#include "platform/settings.h"
#include "tests/support/code_scenes.h"
#include "tests/support/race_match.h"
#include "tests/support/sound_rig.h"

namespace bl {
namespace {

// The rig stays null until open() is called. It is declared after the world it lives in and so is
// destroyed before it.
struct DialogTest : ::testing::Test {
    test::RunnerWorld g;
    test::SoundRig sounds{g};
    std::unique_ptr<test::MatchRig> rig;

    // The setting is written before the rig exists because it is read at scene start. Writing it
    // every time, even as 0, also replaces a value left by an earlier test.
    void open(int showRate = 0) {
        Settings::SetInt(keys::SHOW_RATEUS_DIALOG, showRate);
        rig = std::make_unique<test::MatchRig>(g.world);
        g.frames(1);
    }
    // Three frames leave room for the key to go down and come up again, as the dialog reacts to
    // the release.
    void backKey() {
        g.pointer.pressKey(KeyCode::Escape, 1);
        g.frames(3);
    }
};

// Asking uses up the request: a stored 1 shows the rate dialog and becomes 0, while a stored 2
// shows nothing and stays 2.
TEST(Dialogs, SceneStartShowsTheStartPanelAndTheRateDialogWhenDue) {
    struct Case {
        int showRate;
        const char* shown;
        int keyAfter;
    };
    const Case cases[] = {
        {0, "StartPanel", 0},
        {1, "StartPanel RateDialog", 0},
        {2, "StartPanel", 2},  // only exactly 1 asks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showRate);
        test::RunnerWorld w;
        Settings::SetInt(keys::SHOW_RATEUS_DIALOG, c.showRate);
        test::MatchRig level(w.world);
        level.pause->setActive(true);  // the pause dialog is left as the scene has it
        w.frames(1);
        // The names come in the rig's fixed panel order, with the pause dialog last, so it can be
        // appended to every row's text.
        EXPECT_EQ(level.shown(), std::string(c.shown) + " PauseDialog");
        EXPECT_EQ(Settings::GetInt(keys::SHOW_RATEUS_DIALOG), c.keyAfter);
        EXPECT_TRUE(w.app.keepAwake);
        // The shared instance must be this row's UIManager, not the one from the world of the row
        // before.
        EXPECT_EQ(UIManager::instance.get(), level.ui);
    }
}

TEST_F(DialogTest, StartButtonStartsBothRunnersUnderTheOverlay) {
    open();
    EXPECT_FALSE(rig->player.player->enabled());
    rig->ui->StartGame();
    EXPECT_EQ(rig->shown(), "Gameplay");
    EXPECT_TRUE(rig->player.player->enabled());
    EXPECT_TRUE(rig->enemy.player->enabled());
    EXPECT_EQ(g.audio.plays("Click"), 1);
    const float z = rig->player.position().z;
    g.seconds(1.0f);
    EXPECT_GT(rig->player.position().z, z + 1.5f);
}

// The back key asks to quit only from the bare start panel; every other state ignores it.
TEST(Dialogs, BackKeyOpensTheQuitDialogOnlyWhileWaiting) {
    // Each enter function brings a fresh level into the named state before the key is pressed.
    struct Case {
        const char* state;
        std::function<void(test::MatchRig&, test::RunnerWorld&)> enter;
        bool quitOpens;
    };
    const Case cases[] = {
        {"waiting", [](test::MatchRig&, test::RunnerWorld&) {}, true},
        {"rate dialog up", [](test::MatchRig& m, test::RunnerWorld&) { m.rate->setActive(true); },
         false},
        {"running", [](test::MatchRig& m, test::RunnerWorld&) { m.ui->StartGame(); }, false},
        {"failed",
         [](test::MatchRig& m, test::RunnerWorld& w) {
             m.ui->StartGame();
             m.match->OnLose();
             // 1.5 s outlasts both end delays, 1.0 s for a loss and 1.2 s for a win, so the key is
             // pressed with the end dialog already up.
             w.seconds(1.5f);
         },
         false},
        {"won",
         [](test::MatchRig& m, test::RunnerWorld& w) {
             m.ui->StartGame();
             m.match->OnWin();
             w.seconds(1.5f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        test::RunnerWorld w;
        test::SoundRig s(w);
        test::MatchRig level(w.world);
        w.frames(1);
        c.enter(level, w);
        // StartGame plays a Click of its own, which would otherwise be counted as the quit
        // dialog's.
        w.audio.clear();
        w.pointer.pressKey(KeyCode::Escape, 1);
        w.frames(3);
        EXPECT_EQ(level.quit->activeSelf(), c.quitOpens);
        EXPECT_EQ(w.audio.plays("Click"), c.quitOpens ? 1 : 0);
    }
}

TEST_F(DialogTest, BackKeyActsOnReleaseAndNotAgainWhileTheQuitDialogIsUp) {
    open();
    g.pointer.keyDown(KeyCode::Escape);
    g.frames(2);
    EXPECT_FALSE(rig->quit->activeSelf());
    g.pointer.keyUp(KeyCode::Escape);
    g.frames(2);
    EXPECT_TRUE(rig->quit->activeSelf());
    // With the dialog already up a second full press adds no Click, so the count stays at the 1
    // from the first release.
    backKey();
    EXPECT_EQ(g.audio.plays("Click"), 1);
    rig->ui->BT_Quit_YES();
    EXPECT_TRUE(g.app.quitRequested);
}

// Both end dialogs open after their delay in game time; a pause in the middle holds them for
// as long as it lasts.
TEST(Dialogs, EndDialogsOpenAfterTheirDelayAndPauseHoldsThem) {
    // The member pointer lets one body drive both endings, as they differ only in delay, sound and
    // dialog.
    struct Case {
        const char* name;
        void (LevelManager::*end)();
        float delay;
        const char* sound;
        const char* shownAfter;
    };
    const Case cases[] = {
        {"lost", &LevelManager::OnLose, 1.0f, "Fail", "FailDialog Gameplay"},
        {"won", &LevelManager::OnWin, 1.2f, "Win", "Gameplay WinDialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RunnerWorld w;
        test::SoundRig s(w);
        test::MatchRig level(w.world);
        w.frames(1);
        level.ui->StartGame();
        (level.match->*c.end)();

        // Traced for the loss: 0.5 s before the pause and 0.4 s after it make 0.9 s, still short
        // of 1.0; the last 0.2 s make 1.1 and the dialog opens. For the win the sums are 0.6, 1.1
        // and 1.3 against 1.2.
        w.seconds(c.delay / 2.0f);
        level.ui->BT_PauseGame();
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(level.pause->activeSelf());
        // Far longer than either delay, so a timer that ran on real time would have opened the
        // dialog by now.
        w.seconds(10.0f);
        EXPECT_EQ(level.shown(), "Gameplay PauseDialog");
        EXPECT_EQ(w.audio.plays(c.sound), 0);

        level.ui->BT_ResumeGame();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        w.seconds(c.delay / 2.0f - 0.1f);
        EXPECT_EQ(level.shown(), "Gameplay");
        w.seconds(0.2f);
        EXPECT_EQ(level.shown(), c.shownAfter);
        EXPECT_EQ(w.audio.plays(c.sound), 1);
    }
}

// Two win contacts in one level (a win volume and an end block) open one win dialog: one
// cheer, one score-board sound, one level advance.
TEST_F(DialogTest, TheWinSequenceRunsOncePerLevel) {
    open();
    rig->ui->StartGame();
    rig->ui->ShowWin_Dialog();
    g.seconds(0.5f);
    // The repeats arrive while the first sequence is still waiting for its delay, once directly
    // and once through the LevelManager; neither may start another.
    rig->ui->ShowWin_Dialog();
    rig->match->OnWin();
    g.seconds(3.0f);
    EXPECT_TRUE(rig->win->activeSelf());
    EXPECT_EQ(g.audio.plays("Crowd"), 1);
    EXPECT_EQ(g.audio.plays("Win"), 1);
}

// Each loss runs its own fail sequence; a second one only shows the fail dialog again.
TEST_F(DialogTest, EveryLossRunsItsOwnFailSequence) {
    open();
    rig->ui->StartGame();
    rig->match->OnLose();
    g.seconds(0.5f);
    rig->match->OnLose();
    // The losses at 0 and 0.5 s play their sounds at about 1.0 and 1.5 s, so both are over by 2.5
    // s.
    g.seconds(2.0f);
    EXPECT_EQ(rig->shown(), "FailDialog Gameplay");
    EXPECT_EQ(g.audio.plays("Fail"), 2);
}

// Loading is added first and is therefore the first scene of the build, which is where the restart
// goes although PlayArea was the one running.
TEST(MatchReload, RestartLoadsTheFirstSceneOfTheBuild) {
    test::RunnerWorld g;
    test::CodeScenes scenes;
    scenes.add("Loading", [](World&) {});
    scenes.add("PlayArea", [](World& w) {
        test::MatchRig level(w);
        (void)level;
    });
    g.world.setSceneSource(&scenes);
    std::string error;
    ASSERT_TRUE(g.world.loadSceneNow("PlayArea", error)) << error;
    g.frames(1);
    Time::setTimeScale(0.0f);
    ASSERT_TRUE(UIManager::instance);
    // The rig is a local of the scene's build function and is gone by now, so the UIManager is
    // reached through its shared instance.
    UIManager::instance->RestartGame();
    g.frames(1);
    EXPECT_EQ(scenes.loads, (std::vector<std::string>{"PlayArea", "Loading"}));
    // The next level scene runs from normal time even if the last one was left paused.
    g.world.requestLoad("PlayArea");
    g.frames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace bl
