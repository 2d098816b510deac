// The shipped designer templates put together into a short level and raced through frames:
// the start button sets both runners off, each side of a red door group holds its runner at
// its stopper until that side's target is hit (the player's shot along its aim line, the
// opponent's throw), a speed pad across both sides changes each runner's speed by the pad's
// colour, and the finish line picks the winner and opens the dialog after its delay. Then the
// shipped level scene itself: its start button sets both runners running.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/obstacles/accelarator.h"
#include "game/obstacles/arrow_offset.h"
#include "game/obstacles/obstacle_system.h"
#include "game/race/finish_line.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "game/shooting/launcher_fps.h"
#include "platform/animation.h"
#include "platform/core/time.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/support/prefab_level.h"

namespace bl::test {
namespace {

// Door group at z = 8 (the player's stopper at 5.5, the opponent's at 7), pad over z 14..20
// under the player's lanes only, finish at 26, win volume at 32. The opponent runs at x = 2.2,
// clear of the pad; its shooter is off, so the test decides when its ball is thrown.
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
    float expectedIncrement;  // of both runners' speed on the pad: 30 % of 4 either way
    bool playerWins;          // the player shoots its target at once; the opponent throws late
};

void PrintTo(const RaceCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefabRace : public ::testing::TestWithParam<RaceCase> {};

// The throw the opponent's shooter makes at a target, from the opponent's ball point.
Vector3 throwAt(const Vector3& from, const Vector3& at) {
    return {2.0f * (at.x - from.x) / 1.44f,
            2.0f * (at.y - from.y) / 1.44f - Physics::gravity().y / 3.0f,
            2.0f * (at.z - from.z) / 1.44f};
}

TEST_P(PrefabRace, StartHoldReleasePadAndFinish) {
    const RaceCase& c = GetParam();
    PrefabLevel level("Race", raceWithPad(c.padRed));
    ASSERT_TRUE(level.loaded());
    Player& player = level.get<Player>("Player");
    Player& enemy = level.get<Player>("Enemy");
    ObstacleSystem& playerSide =
        *level.under("Door_Obstacle_System", "Player_Side").getComponent<ObstacleSystem>();
    ObstacleSystem& enemySide =
        *level.under("Door_Obstacle_System", "Enemy_Side").getComponent<ObstacleSystem>();
    FinishLine& finish = level.get<FinishLine>("Finish_Line");
    LauncherFPS& launcher = *level.under("Player", "Launcher").getComponent<LauncherFPS>();
    GameObject& win = level.named("WinDialog");
    GameObject& fail = level.named("FailDialog");
    EXPECT_FALSE(player.enabled());
    EXPECT_FALSE(enemy.enabled());

    ASSERT_TRUE(level.get<Button>("StartPanel").click());
    EXPECT_TRUE(player.enabled());
    EXPECT_TRUE(enemy.enabled());
    ASSERT_TRUE(enemy.GetHaveBallNow()) << "the opponent's template carries its ball";

    // Each reaches the red doors of its own side and stands at that side's stopper: the
    // player's stands further out, where its target first comes into the aim line.
    level.g.seconds(3.0f);
    const float heldPlayer = player.transform().position().z;
    const float heldEnemy = enemy.transform().position().z;
    EXPECT_GT(heldPlayer, 4.5f);
    EXPECT_LT(heldPlayer, 5.5f);
    EXPECT_NEAR(heldEnemy, heldPlayer + 1.5f, 0.1f);
    level.g.seconds(1.0f);
    EXPECT_FLOAT_EQ(player.transform().position().z, heldPlayer);
    EXPECT_FLOAT_EQ(enemy.transform().position().z, heldEnemy);
    EXPECT_TRUE(player.Player_Anim_Obj->IsPlaying("idel"));
    ASSERT_TRUE(playerSide.GetIsCurrentlyRed() && enemySide.GetIsCurrentlyRed());

    // From where it is held, the aim line meets the bar over the player's doors.
    ASSERT_TRUE(launcher.tp->hitSomething());
    EXPECT_EQ(&launcher.tp->hitInfo3D().collider->gameObject(),
              &level.under("Door_Obstacle_System", "Player_Side/Target"));
    auto opponentThrows = [&] {
        enemy.ThrowBall(
            throwAt(
                enemy.positionOfBall->position(),
                level.under("Door_Obstacle_System", "Enemy_Side/Target").transform().position()),
            true);
        ASSERT_TRUE(level.runUntil([&] { return !enemySide.GetIsCurrentlyRed(); }, 1.5f))
            << "the ball never turned the opponent's doors green";
    };
    auto playerShoots = [&] {
        launcher.touchEnter();
        launcher.launchNow();
        ASSERT_TRUE(level.runUntil([&] { return !playerSide.GetIsCurrentlyRed(); }, 0.5f))
            << "the shot never turned the player's doors green";
        level.g.frames(20);  // the doors are told the new colour with the flip
        EXPECT_TRUE(level.under("Door_Obstacle_System", "Player_Side/Doors")
                        .getComponent<Animation>()
                        ->IsPlaying("door_open"));
    };
    if (c.playerWins) {
        playerShoots();
        EXPECT_TRUE(enemySide.GetIsCurrentlyRed()) << "a side opens only for its own target";
        level.g.seconds(1.5f);
        opponentThrows();
    } else {
        opponentThrows();
        EXPECT_TRUE(playerSide.GetIsCurrentlyRed()) << "a side opens only for its own target";
        level.g.seconds(1.5f);
        playerShoots();
    }
    level.g.seconds(0.5f);
    EXPECT_GT(player.transform().position().z, heldPlayer + 1.0f);
    EXPECT_GT(enemy.transform().position().z, heldEnemy + 1.0f);

    // The pad's arrows follow its colour; it reaches the opponent's side too, and a runner's
    // speed comes back once it is off the pad.
    EXPECT_EQ(level.get<ArrowOffSet>("Pad").IS_RED, c.padRed);
    Player& first = c.playerWins ? player : enemy;
    Player& second = c.playerWins ? enemy : player;
    ASSERT_TRUE(level.runUntil([&] { return first.incrementOfSpeed != 0.0f; }, 4.0f));
    EXPECT_FLOAT_EQ(first.incrementOfSpeed, c.expectedIncrement);
    ASSERT_TRUE(level.runUntil([&] { return second.incrementOfSpeed != 0.0f; }, 4.0f));
    EXPECT_FLOAT_EQ(second.incrementOfSpeed, c.expectedIncrement);
    ASSERT_TRUE(level.runUntil([&] { return first.transform().position().z > 20.5f; }, 6.0f));
    EXPECT_EQ(first.incrementOfSpeed, 0.0f);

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

void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefabPiece : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PrefabPiece, RunnerMeetsIt) {
    const PieceCase& c = GetParam();
    // The runner starts off the centre line so the centring glide shows.
    const std::string scene = std::string(R"({ "scene": "Piece", "objects": [
      { "name": "Track", "transform": { "position": [0, -0.5, 10] },
        "components": [ { "type": "BoxCollider", "size": [8, 1, 30] } ] },
      { "prefab": "Runner_Player", "transform": { "position": [0.6, 0, 0] } },
      { "prefab": ")") + c.prefab +
                              R"(", "transform": { "position": [0.6, 0, 3] } } ] })";
    PrefabLevel level("Piece", scene);
    ASSERT_TRUE(level.loaded());
    Player& runner = level.get<Player>("Player");
    runner.setEnabled(true);
    switch (c.outcome) {
        case Outcome::Smashed: {
            ASSERT_TRUE(level.runUntil([&] { return runner.IS_DEAD_ANIM; }, 2.0f));
            EXPECT_NEAR(runner.transform().position().z, 5.0f, 1e-3f)
                << "set down at the after-smash point";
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

INSTANTIATE_TEST_SUITE_P(
    Prefabs, PrefabPiece,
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
    EXPECT_GT(level.named("Main Camera").transform().position().z, cameraZ + 1.0f)
        << "the camera follows";

    // At the first obstacle group the opponent's shooter opens its own side once the group
    // holds it there, and never the player's: a player who does not shoot stays held.
    ObstacleSystem* playerSide = nullptr;
    ObstacleSystem* enemySide = nullptr;
    for (ObstacleSystem* s : FindObjectsOfType<ObstacleSystem>()) {
        const std::string& side = s->gameObject().name;
        const float z = s->transform().position().z;
        if (side == "Player_Side" && (!playerSide || z < playerSide->transform().position().z))
            playerSide = s;
        if (side == "Enemy_Side" && (!enemySide || z < enemySide->transform().position().z))
            enemySide = s;
    }
    ASSERT_TRUE(playerSide && enemySide);
    const float doorsZ = enemySide->transform().position().z;
    ASSERT_TRUE(
        level.runUntil([&] { return enemy.transform().position().z > doorsZ - 3.0f; }, 15.0f));
    EXPECT_TRUE(enemySide->GetIsCurrentlyRed()) << "nothing opens before the opponent is there";
    ASSERT_TRUE(
        level.runUntil([&] { return enemy.transform().position().z > doorsZ + 1.0f; }, 10.0f))
        << "the opponent is stuck at z " << enemy.transform().position().z;
    EXPECT_FALSE(enemySide->GetIsCurrentlyRed());
    EXPECT_TRUE(playerSide->GetIsCurrentlyRed());
    level.g.seconds(2.0f);
    EXPECT_LT(player.transform().position().z, doorsZ - 1.0f) << "held at its stopper";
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

// The ball tank as shipped: its glass is still there long after the level's start-up, and the
// player's hit on its target takes the glass and opens the player's side in one go; the
// opponent's tank glass shatters when its own side is hit.
TEST(PrefabTank, TheGlassStaysUntilTheTankIsHit) {
    PrefabLevel level("Tank", R"({ "scene": "Tank", "objects": [
      { "prefab": "Ball_Tank_System", "id": "tank", "transform": { "position": [0, 0, 10] } } ] })");
    ASSERT_TRUE(level.loaded());
    level.g.seconds(1.0f);
    ObstacleSystem& side =
        *level.under("Ball_Tank_System", "Player_Side").getComponent<ObstacleSystem>();
    ObstacleSystem& enemySide =
        *level.under("Ball_Tank_System", "Enemy_Side").getComponent<ObstacleSystem>();
    Transform& playerTank = level.under("Ball_Tank_System", "Player_Side/Ball_Tank").transform();
    Transform& enemyTank = level.under("Ball_Tank_System", "Enemy_Side/Ball_Tank").transform();
    ASSERT_NE(playerTank.find("Tank_Glass_Front"), nullptr)
        << "the start-up leaves the glass alone";
    ASSERT_NE(enemyTank.find("Tank_Glass_Front"), nullptr);
    EXPECT_TRUE(side.GetIsCurrentlyRed());

    const Vector3 target =
        level.under("Ball_Tank_System", "Player_Side/Target").transform().position();
    flyingBall(level.g.world, "Ball", target - Vector3{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 20.0f});
    level.g.seconds(0.5f);
    EXPECT_FALSE(side.GetIsCurrentlyRed()) << "the hit opens the player's side";
    EXPECT_EQ(playerTank.find("Tank_Glass_Front"), nullptr);
    EXPECT_EQ(playerTank.find("Tank_Glass_Back"), nullptr);
    EXPECT_NE(enemyTank.find("Tank_Glass_Front"), nullptr) << "the opponent's tank is its own";

    const Vector3 enemyTarget =
        level.under("Ball_Tank_System", "Enemy_Side/Target").transform().position();
    flyingBall(level.g.world, "EnemyBall", enemyTarget - Vector3{0.0f, 0.0f, 2.0f},
               {0.0f, 0.0f, 20.0f});
    level.g.seconds(0.5f);
    EXPECT_FALSE(enemySide.GetIsCurrentlyRed());
    EXPECT_EQ(enemyTank.find("Tank_Glass_Front"), nullptr);
}

}  // namespace
}  // namespace bl::test
