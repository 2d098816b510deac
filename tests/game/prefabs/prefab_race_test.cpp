// The shipped designer templates put together into a short level and raced through frames:
// the start button sets both runners off, a red door group holds them at its stopper until the
// opponent's ball hits the group's target, a speed pad under the player's lanes changes its
// speed by the pad's colour, and the finish line picks the winner and opens the dialog after
// its delay. Then the shipped level scene itself: its start button sets both runners running.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/obstacles/accelarator.h"
#include "game/obstacles/arrow_offset.h"
#include "game/obstacles/obstacle_system.h"
#include "game/race/finish_line.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "platform/animation.h"
#include "platform/core/time.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/support/prefab_level.h"

namespace bl::test {
namespace {

// Door group at z = 8 (stopper at 7), pad over z 14..20 under the player's lanes only, finish
// at 26, win volume at 32. The opponent runs at x = 2.2, clear of the pad; its shooter is off,
// so the test decides when its ball is thrown.
const char* kRace = R"({ "scene": "Race", "objects": [
  { "name": "Track", "transform": { "position": [0, -0.5, 20] },
    "components": [ { "type": "BoxCollider", "size": [8, 1, 50] } ] },
  { "prefab": "Runner_Player", "id": "player" },
  { "prefab": "Runner_Enemy", "id": "enemy", "transform": { "position": [2.2, 0, 0] },
    "set": { "shooter": { "ShooterAI.enabled": false } } },
  { "id": "ui", "name": "Canvas",
    "components": [ { "type": "UIManager",
        "startButton": { "ref": "start" }, "restartButton": { "ref": "fail" },
        "Gameplay_Obj": { "ref": "play" }, "LevelWin_Obj": { "ref": "win" },
        "Quit_Dialog": { "ref": "quit" }, "RateUS_Dialog": { "ref": "rate" },
        "Pause_Dialog": { "ref": "pause" } } ],
    "children": [
      { "id": "start", "name": "StartPanel", "components": [ { "type": "Button", "onClick": [
          { "target": "ui", "component": "UIManager", "method": "StartGame" } ] } ] },
      { "id": "fail", "name": "FailDialog" },
      { "id": "play", "name": "Gameplay" },
      { "id": "win", "name": "WinDialog" },
      { "id": "quit", "name": "QuitDialog" },
      { "id": "rate", "name": "RateDialog" },
      { "id": "pause", "name": "PauseDialog", "active": false } ] },
  { "name": "Match", "components": [ { "type": "LevelManager",
      "player": { "ref": "player", "component": "Player" },
      "enemy": { "ref": "enemy", "component": "Player" },
      "uiManager": { "ref": "ui", "component": "UIManager" } } ] },
  { "name": "Swipes", "components": [ { "type": "SwipeInput",
      "player_script": { "ref": "player", "component": "Player" } } ] },
  { "prefab": "Door_Obstacle_System", "id": "doors", "transform": { "position": [0, 0, 8] } },
  { "prefab": "Accelarator_Pad", "id": "pad", "transform": { "position": [0, 0, 17] },
    "set": { "": { "ObstacleSystem.isCurrentlyRed": PAD_RED } } },
  { "prefab": "Finish_Line", "id": "finish", "transform": { "position": [0, 0, 26] } },
  { "prefab": "Game_Win_Trigger", "id": "end", "transform": { "position": [0, 0, 32] } }
] })";

std::string raceWithPad(bool red) {
    std::string text = kRace;
    const std::string mark = "PAD_RED";
    text.replace(text.find(mark), mark.size(), red ? "true" : "false");
    return text;
}

struct RaceCase {
    const char* name;
    bool padRed;
    float expectedIncrement;  // of the player's speed on the pad: 30 % of 4 either way
    bool playerWins;
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class PrefabRace : public ::testing::TestWithParam<RaceCase> {};

TEST_P(PrefabRace, StartHoldReleasePadAndFinish) {
    const RaceCase& c = GetParam();
    PrefabLevel level("Race", raceWithPad(c.padRed));
    ASSERT_TRUE(level.loaded());
    Player& player = level.get<Player>("Player");
    Player& enemy = level.get<Player>("Enemy");
    ObstacleSystem& doors = level.get<ObstacleSystem>("Door_Obstacle_System");
    FinishLine& finish = level.get<FinishLine>("Finish_Line");
    GameObject& win = level.named("WinDialog");
    GameObject& fail = level.named("FailDialog");
    EXPECT_FALSE(player.enabled());
    EXPECT_FALSE(enemy.enabled());

    ASSERT_TRUE(level.get<Button>("StartPanel").click());
    EXPECT_TRUE(player.enabled());
    EXPECT_TRUE(enemy.enabled());
    ASSERT_TRUE(enemy.GetHaveBallNow()) << "the opponent's template carries its ball";

    // Both reach the red doors and stand at the stopper.
    level.g.seconds(3.0f);
    const float heldPlayer = player.transform().position().z;
    const float heldEnemy = enemy.transform().position().z;
    EXPECT_GT(heldPlayer, 6.0f);
    EXPECT_LT(heldPlayer, 7.0f);
    EXPECT_NEAR(heldEnemy, heldPlayer, 0.1f);
    level.g.seconds(1.0f);
    EXPECT_FLOAT_EQ(player.transform().position().z, heldPlayer);
    EXPECT_FLOAT_EQ(enemy.transform().position().z, heldEnemy);
    EXPECT_TRUE(player.Player_Anim_Obj->IsPlaying("idel"));
    ASSERT_TRUE(doors.GetIsCurrentlyRed());

    // The opponent throws at the door group's target, aimed as its shooter aims: the ball
    // reaches the target's line after 0.72 s.
    const Vector3 from = enemy.positionOfBall->position();
    const Vector3 at = level.under("Door_Obstacle_System", "Target").transform().position();
    const Vector3 throwVector{2.0f * (at.x - from.x) / 1.44f,
                              2.0f * (at.y - from.y) / 1.44f - Physics::gravity().y / 3.0f,
                              2.0f * (at.z - from.z) / 1.44f};
    enemy.ThrowBall(throwVector, true);
    ASSERT_TRUE(level.runUntil([&] { return !doors.GetIsCurrentlyRed(); }, 1.5f))
        << "the ball never turned the doors green";
    EXPECT_TRUE(level.under("Door_Obstacle_System", "Doors").getComponent<Animation>()->IsPlaying("door_open"));
    level.g.seconds(0.5f);
    EXPECT_GT(player.transform().position().z, heldPlayer + 1.0f);
    EXPECT_GT(enemy.transform().position().z, heldEnemy + 1.0f);

    // The pad's arrows follow its colour; the player's speed changes while on it and comes
    // back after.
    EXPECT_EQ(level.get<ArrowOffSet>("Pad").IS_RED, c.padRed);
    ASSERT_TRUE(level.runUntil([&] { return player.incrementOfSpeed != 0.0f; }, 4.0f));
    EXPECT_FLOAT_EQ(player.incrementOfSpeed, c.expectedIncrement);
    EXPECT_EQ(enemy.incrementOfSpeed, 0.0f) << "the opponent runs beside the pad";
    ASSERT_TRUE(level.runUntil([&] { return player.transform().position().z > 20.5f; }, 4.0f));
    EXPECT_EQ(player.incrementOfSpeed, 0.0f);

    ASSERT_TRUE(level.runUntil([&] { return finish.gameFinished; }, 5.0f));
    EXPECT_EQ(finish.isPlayerWinner, c.playerWins);
    if (c.playerWins) {
        EXPECT_TRUE(player.isWin);
        EXPECT_FALSE(player.isGameOver) << "the winner runs on to the win volume";
        EXPECT_TRUE(enemy.isGameOver);
        ASSERT_TRUE(level.runUntil([&] { return player.isGameOver; }, 3.0f));
        level.g.frames(66);  // 1.1 s
        EXPECT_FALSE(win.activeSelf());
        level.g.frames(9);
        EXPECT_TRUE(win.activeSelf()) << "the win dialog opens 1.2 s after the win volume";
        EXPECT_FALSE(fail.activeSelf());
    } else {
        EXPECT_TRUE(player.isGameOver);
        EXPECT_TRUE(enemy.isGameOver);
        level.g.frames(54);  // 0.9 s
        EXPECT_FALSE(fail.activeSelf());
        level.g.frames(9);
        EXPECT_TRUE(fail.activeSelf()) << "the fail dialog opens 1 s after the opponent crosses";
        EXPECT_FALSE(win.activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Prefabs, PrefabRace,
                         ::testing::Values(RaceCase{"green_pad_player_first", false, 1.2f, true},
                                           RaceCase{"red_pad_opponent_first", true, -1.2f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pieces a runner meets on its own: each is recognised by its tag and collider alone.
enum class Outcome { Smashed, Won, Centred };

struct PieceCase {
    const char* name;
    const char* prefab;
    Outcome outcome;
};

void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

class PrefabPiece : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PrefabPiece, RunnerMeetsIt) {
    const PieceCase& c = GetParam();
    // The runner starts off the centre line so the centring glide shows.
    const std::string scene = std::string(R"({ "scene": "Piece", "objects": [
      { "name": "Track", "transform": { "position": [0, -0.5, 10] },
        "components": [ { "type": "BoxCollider", "size": [8, 1, 30] } ] },
      { "prefab": "Runner_Player", "transform": { "position": [0.6, 0, 0] } },
      { "prefab": ")") + c.prefab + R"(", "transform": { "position": [0.6, 0, 3] } } ] })";
    PrefabLevel level("Piece", scene);
    ASSERT_TRUE(level.loaded());
    Player& runner = level.get<Player>("Player");
    runner.setEnabled(true);
    switch (c.outcome) {
        case Outcome::Smashed: {
            ASSERT_TRUE(level.runUntil([&] { return runner.IS_DEAD_ANIM; }, 2.0f));
            EXPECT_NEAR(runner.transform().position().z, 5.0f, 1e-3f) << "set down at the after-smash point";
            level.g.seconds(1.5f);
            EXPECT_NEAR(runner.transform().position().z, 5.0f, 1e-3f) << "dead runners stand still";
            level.g.seconds(0.6f);
            EXPECT_FALSE(runner.IS_DEAD_ANIM);
            EXPECT_GT(runner.transform().position().z, 5.0f) << "and run on after the death";
            break;
        }
        case Outcome::Won:
            ASSERT_TRUE(level.runUntil([&] { return runner.isGameOver; }, 2.0f));
            EXPECT_TRUE(runner.Player_Anim_Obj->IsPlaying("dance_win1") ||
                        runner.Player_Anim_Obj->IsPlaying("dance_win2"));
            EXPECT_LT(runner.transform().position().z, 3.5f);
            break;
        case Outcome::Centred:
            ASSERT_TRUE(level.runUntil([&] { return runner.IS_Center; }, 2.0f));
            level.g.seconds(1.0f);
            EXPECT_NEAR(runner.transform().position().x, 0.0f, 0.01f);
            EXPECT_FALSE(runner.isGameOver);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Prefabs, PrefabPiece,
                         ::testing::Values(PieceCase{"smasher", "Smasher", Outcome::Smashed},
                                           PieceCase{"end_cubes", "Level_End_Cubes", Outcome::Won},
                                           PieceCase{"win_volume", "Game_Win_Trigger", Outcome::Won},
                                           PieceCase{"centring_volume", "Center_Trigger", Outcome::Centred}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedLevel, StartButtonSetsBothRunnersRunning) {
    PrefabLevel level("PlayArea");
    ASSERT_TRUE(level.loaded());
    LevelManager& match = level.get<LevelManager>("Match_Manager");
    Player& player = *match.GetPlayer();
    Player& enemy = *match.GetEnemy();
    EXPECT_EQ(player.gameObject().tag, "Player");
    EXPECT_EQ(enemy.gameObject().tag, "Enemy");
    level.g.seconds(0.5f);
    const Vector3 playerAt = player.transform().position();
    const Vector3 enemyAt = enemy.transform().position();
    const float cameraZ = level.named("Main Camera").transform().position().z;
    EXPECT_FALSE(player.enabled());
    EXPECT_FALSE(enemy.enabled());

    ASSERT_TRUE(level.under("Canvas", "Home_Screen/Play_Button").getComponent<Button>()->click());
    EXPECT_TRUE(player.enabled());
    EXPECT_TRUE(enemy.enabled());
    EXPECT_FALSE(level.named("Home_Screen").activeSelf());
    EXPECT_TRUE(level.named("Gameplay_Overlay").activeSelf());
    level.g.seconds(1.0f);
    for (const auto& [runner, from] : {std::pair{&player, playerAt}, std::pair{&enemy, enemyAt}}) {
        const Vector3 now = runner->transform().position();
        EXPECT_GT(now.z, from.z + 2.0f) << runner->gameObject().name;
        EXPECT_FLOAT_EQ(now.x, from.x) << runner->gameObject().name << " keeps its side";
        EXPECT_NEAR(now.y, from.y, 0.05f) << runner->gameObject().name << " stays on the track";
    }
    EXPECT_GT(level.named("Main Camera").transform().position().z, cameraZ + 1.0f) << "the camera follows";

    // The opponent's shooter opens the first door group for both of them.
    ObstacleSystem& doors = level.get<ObstacleSystem>("Door_Obstacle_System");
    const float doorsZ = doors.transform().position().z;
    ASSERT_TRUE(level.runUntil([&] { return player.transform().position().z > doorsZ + 1.0f; }, 10.0f))
        << "stuck at z " << player.transform().position().z;
    EXPECT_FALSE(doors.GetIsCurrentlyRed());
    EXPECT_GT(enemy.transform().position().z, doorsZ);
}

TEST(ShippedLevel, BackKeyAsksToQuitAndTheDialogsButtonsAnswer) {
    PrefabLevel level("PlayArea");
    ASSERT_TRUE(level.loaded());
    level.g.frames(2);
    GameObject& quit = level.named("Quit_Dialog");
    level.g.pointer.pressKey(KeyCode::Escape, 1);
    level.g.frames(3);
    ASSERT_TRUE(quit.activeSelf());
    ASSERT_TRUE(level.named("Quit_No_Button").getComponent<Button>()->click());
    EXPECT_FALSE(quit.activeSelf()) << "No closes the dialog and the game waits on";
    EXPECT_FALSE(level.g.app.quitRequested);

    level.g.pointer.pressKey(KeyCode::Escape, 1);
    level.g.frames(3);
    ASSERT_TRUE(quit.activeSelf()) << "the back key asks again once the dialog is closed";
    ASSERT_TRUE(level.named("Quit_Yes_Button").getComponent<Button>()->click());
    EXPECT_TRUE(level.g.app.quitRequested);
}

}  // namespace
}  // namespace bl::test
