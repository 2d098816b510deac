#include "game/race/finish_line.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/runner/swipe_input.h"
#include "tests/support/race_match.h"
#include "tests/support/race_world.h"
#include "tests/support/sound_rig.h"

namespace bl {
namespace {

// Two runners side by side heading for a finish line at z = 6, with the swipe receiver
// steering the player's runner.
struct FinishTrack {
    test::RaceWorld g;
    test::SoundRig sounds{g};
    std::unique_ptr<test::MatchRig> match;
    FinishLine* line = nullptr;
    ParticleSystem* burst = nullptr;  // across the line from the runner's lane, ahead of it
    SwipeInput* swipes = nullptr;

    FinishTrack(float playerZ, float enemyZ) {
        match = std::make_unique<test::MatchRig>(g.world, Vector3{0.0f, 0.0f, playerZ},
                                                 Vector3{1.0f, 0.0f, enemyZ},
                                                 test::kinematicRunnerParts);
        test::box(g.world, "Finish", "Untagged", {0.5f, 0.0f, 6.0f}, {6.0f, 3.0f, 0.2f}, true,
                  [&](GameObject& o) {
                      line = &o.addComponent<FinishLine>();
                      GameObject& b = g.world.createObject("Burst", &o.transform());
                      b.transform().setLocalPosition({0.3f, 1.5f, 2.0f});
                      burst = &b.addComponent<ParticleSystem>();
                      line->Burst.push_back(*burst);
                  });
        GameObject& s = g.world.createObject("Swipes", nullptr, false);
        swipes = &s.addComponent<SwipeInput>();
        swipes->player_script = *match->player.player;
        g.world.bringToLife(s);
        g.frames(1);
        match->ui->StartGame();
    }
    Player& player() { return *match->player.player; }
    Player& enemy() { return *match->enemy.player; }
};

TEST(FinishLine, TheFirstRunnerAcrossDecidesTheRace) {
    struct Case {
        const char* name;
        float playerZ, enemyZ;
        bool playerWins;
    };
    const Case cases[] = {
        {"player ahead", 0.5f, 0.0f, true},
        {"opponent a step ahead", 0.0f, 0.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinishTrack t(c.playerZ, c.enemyZ);
        t.g.seconds(4.0f);
        EXPECT_TRUE(t.line->gameFinished);
        EXPECT_EQ(t.line->isPlayerWinner, c.playerWins);
        EXPECT_EQ(t.player().isWin, c.playerWins);
        EXPECT_EQ(t.player().isGameOver, !c.playerWins);
        EXPECT_TRUE(t.enemy().isGameOver);
        t.g.seconds(2.0f);
        EXPECT_EQ(t.match->restart->activeSelf(), !c.playerWins);
        EXPECT_EQ(t.g.audio.plays("Fail") > 0, !c.playerWins);
        // Only the player's win sets off the burst, where its runner crossed.
        EXPECT_EQ(t.burst->playCount(), c.playerWins ? 1 : 0);
        if (c.playerWins) {
            EXPECT_NEAR(t.burst->transform().position().x, 0.3f, 0.05f);
            EXPECT_NEAR(t.burst->transform().position().z, 8.0f, 0.05f);
            EXPECT_NEAR(t.burst->transform().position().y, 1.5f, 0.05f);
        }
    }
}

// The winner repeats its last lane step: a runner that never stepped goes left.
TEST(FinishLine, TheWinnerStepsToItsSide) {
    struct Case {
        int lastStep;
        float wantX;
    };
    for (const Case c : {Case{0, -1.0f}, Case{1, 1.0f}, Case{-1, -1.0f}}) {
        SCOPED_TRACE(c.lastStep);
        FinishTrack t(0.5f, 0.0f);
        t.player().S_POS = c.lastStep;
        t.g.seconds(4.0f);
        ASSERT_TRUE(t.player().isWin);
        EXPECT_NEAR(t.match->player.position().x, c.wantX, 0.1f);
    }
}

// A ball through the line before any runner changes nothing; the runner behind it still
// decides the race.
TEST(FinishLine, OtherCollidersBeforeTheFirstRunnerAreIgnored) {
    FinishTrack t(0.5f, 0.0f);
    test::flyingBall(t.g.world, "EnemyBall", {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 10.0f});
    t.g.seconds(0.5f);
    EXPECT_FALSE(t.line->gameFinished);
    t.g.seconds(3.5f);
    EXPECT_TRUE(t.line->isPlayerWinner);
}

// The winner runs on into two win markers at one depth (a win volume and a second one the
// designer left overlapping it): one win dialog, one score-board sound.
TEST(FinishLine, TwoWinContactsInOneLevelWinItOnce) {
    FinishTrack t(0.5f, 0.0f);
    for (const char* name : {"GameWinA", "GameWinB"})
        test::box(t.g.world, name, "GameWin", {0.0f, 0.0f, 9.0f}, {4.0f, 3.0f, 0.5f}, true);
    t.g.seconds(8.0f);
    ASSERT_TRUE(t.player().isGameOver);
    EXPECT_LT(t.match->player.position().z, 9.5f);
    EXPECT_TRUE(t.match->win->activeSelf());
    EXPECT_EQ(t.g.audio.plays("Win"), 1);
    EXPECT_EQ(t.g.audio.plays("Crowd"), 1);
}

}  // namespace
}  // namespace bl
