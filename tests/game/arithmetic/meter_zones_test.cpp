// The reward meter's needle and the multiplier zones at the end of the track.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/arithmetic/meter_reward_manager.h"
#include "game/arithmetic/win_reward_check.h"
#include "game/level/play_area.h"
#include "game/runner/player.h"
#include "runtime/scene/json_scene_source.h"
#include "tests/support/json_scene.h"
#include "tests/support/race_world.h"

namespace bl {
namespace {

TEST(RewardMeter, PicksTheMultiplierFromTheNeedleAngle) {
    struct Case {
        float localZ;
        int multiplier;
    };
    // The values sit on and just inside each limit, on both sides of zero. A limit belongs to the
    // lower multiplier: 14.9 gives 5 but 15 gives 4, and 345 is read as -15, whose size of 15 also
    // gives 4. In the same way 295 becomes -65 and gives 2.
    const Case cases[] = {
        {0.0f, 5},   {10.0f, 5}, {350.0f, 5}, {14.9f, 5},  {15.0f, 4},   {345.0f, 4},
        {39.9f, 4},  {40.0f, 3}, {320.0f, 3}, {300.0f, 3}, {64.9f, 3},   {65.0f, 2},
        {295.0f, 2}, {90.0f, 2}, {180.0f, 2}, {181.0f, 2}, {359.99f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.localZ);
        EXPECT_EQ(meterMultiplierFor(meterAngleFrom(c.localZ)), c.multiplier);
    }
    // 180 itself stays positive, while anything above it has 360 taken off, so 181 becomes -179.
    EXPECT_EQ(meterAngleFrom(180.0f), 180.0f) << "the range is (-180, 180]";
    EXPECT_EQ(meterAngleFrom(350.0f), -10.0f);
}

// One band shines at a time, the one the needle points into: the pair of x4 bands (left and
// right) tell the needle's side apart.
TEST(RewardMeter, TheLitBandIsTheOneUnderTheNeedle) {
    const int bands[][2] = {{2, -1}, {3, -1}, {4, -1}, {5, 0}, {4, 1}, {3, 1}, {2, 1}};
    struct Case {
        float angle;
        int multiplier, side;
    };
    for (const Case c :
         {Case{0.0f, 5, 0}, Case{14.0f, 5, 0}, Case{-14.0f, 5, 0}, Case{30.0f, 4, -1},
          Case{-30.0f, 4, 1}, Case{15.0f, 4, -1}, Case{50.0f, 3, -1}, Case{-64.0f, 3, 1},
          Case{80.0f, 2, -1}, Case{-80.0f, 2, 1}}) {
        SCOPED_TRACE(c.angle);
        int lit = 0;
        for (const auto& b : bands) {
            const bool on = meterBandLit(c.angle, b[0], b[1]);
            lit += on ? 1 : 0;
            if (on) {
                EXPECT_EQ(b[0], c.multiplier);
                EXPECT_EQ(b[1], c.side);
            }
        }
        EXPECT_EQ(lit, 1);
    }
}

struct MeterTest : ::testing::Test {
    test::GameWorld g;
    playArea* level = nullptr;
    GameObject* needle = nullptr;
    Meter_Reward_Manager* meter = nullptr;
    void SetUp() override {
        level = &g.world.createObject("Level").addComponent<playArea>();
        GameObject& dial = g.world.createObject("Dial");
        // If the world angle were read by mistake, a needle at 10 would count as 100 and give 2
        // instead of 5.
        dial.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});  // the needle's angle is its own
        needle = &g.world.createObject("Needle", &dial.transform());
        meter = &needle->addComponent<Meter_Reward_Manager>();
    }
    void pointAt(float z) {
        needle->transform().setLocalEulerAngles({0.0f, 0.0f, z});
        g.frames(2);  // at least one physics step
    }
};

TEST_F(MeterTest, FollowsTheNeedleOnEveryPhysicsStep) {
    // The steps go up as well as down, so a multiplier that could only fall, or that was set once,
    // would not pass.
    const std::pair<float, int> path[] = {
        {10.0f, 5}, {-30.0f, 4}, {300.0f, 3}, {100.0f, 2}, {0.0f, 5}};
    for (const auto& [z, m] : path) {
        SCOPED_TRACE(z);
        pointAt(z);
        // meterAngleFrom() expects a reading from 0 to 360, so a negative angle is shifted first:
        // -30 becomes 330 and comes back as -30. The tolerance allows for rounding on the way
        // through the transform.
        EXPECT_NEAR(meter->Dir_Angle, meterAngleFrom(z < 0 ? z + 360.0f : z), 1e-3f);
        EXPECT_EQ(level->VIDEO_MTR_Multiply, m);
    }
}

// With no playArea in the world there is nowhere to put the multiplier, yet the angle still has to
// be worked out.
TEST(RewardMeter, ReadsTheNeedleWithoutALevelController) {
    test::GameWorld g;
    GameObject& needle = g.world.createObject("Needle");
    auto& meter = needle.addComponent<Meter_Reward_Manager>();
    needle.transform().setLocalEulerAngles({0.0f, 0.0f, 350.0f});
    g.frames(2);
    EXPECT_NEAR(meter.Dir_Angle, -10.0f, 1e-3f);
}

TEST(MultiplierZones, TheFirstFlagSetIsTheZonesMultiplier) {
    struct Case {
        bool x1, x2, x4, x6, x8, x10;
        int multiplier;
    };
    // The last two rows are the special ones: with 2x and 6x both set the smaller wins, and with
    // no flag the result is 0, meaning that the zone has no multiplier to give.
    const Case cases[] = {
        {true, false, false, false, false, false, 1}, {false, true, false, false, false, false, 2},
        {false, false, true, false, false, false, 4}, {false, false, false, true, false, false, 6},
        {false, false, false, false, true, false, 8}, {false, false, false, false, false, true, 10},
        {false, true, false, true, false, false, 2},  {false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        // A bare component is enough, as multiplier() is tested on its flags alone, without an
        // object or a world.
        Win_Reward_Check z;
        z.Win_1X = c.x1, z.Win_2X = c.x2, z.Win_4X = c.x4, z.Win_6X = c.x6, z.Win_8X = c.x8,
        z.Win_10X = c.x10;
        EXPECT_EQ(z.multiplier(), c.multiplier);
    }
}

// Zones across the end of the track: 2x (needs 2), a flagless one, 6x (needs 6) and 10x
// (needs 10) as trigger volumes, and a solid 4x block off to the side.
const char* kEnd = R"({ "scene": "End", "objects": [
    { "name": "Level", "components": [ { "type": "playArea" } ] },
    { "name": "Zone2", "transform": { "position": [0, 1, 5] },
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [3, 2, 1] },
                      { "type": "Win_Reward_Check", "Win_2X": true, "Brain_Power_Needed": 2 } ] },
    { "name": "Blank", "transform": { "position": [0, 1, 8] },
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [3, 2, 1] },
                      { "type": "Win_Reward_Check" } ] },
    { "name": "Zone6", "transform": { "position": [0, 1, 11] },
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [3, 2, 1] },
                      { "type": "Win_Reward_Check", "Win_6X": true, "Brain_Power_Needed": 6 } ] },
    { "name": "Zone10", "transform": { "position": [0, 1, 14] },
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [3, 2, 1] },
                      { "type": "Win_Reward_Check", "Win_10X": true, "Brain_Power_Needed": 10 } ] },
    { "name": "Zone4", "transform": { "position": [5, 1, 11] },
      "components": [ { "type": "BoxCollider", "size": [3, 2, 1] },
                      { "type": "Win_Reward_Check", "Win_4X": true } ] } ] })";

struct End {
    test::RaceWorld g;
    std::unique_ptr<JsonSceneSource> source;
    End() {
        EXPECT_TRUE(test::loadJsonScene(
            g.world, {{"scenes/build.json", R"({"scenes": ["End"]})"}, {"scenes/End.json", kEnd}},
            "End", source));
        g.frames(1);
    }
    int multiplier() const { return playArea::instance->Cur_Reward_Multiply; }
    // A body flying down the track at 10 units a second; with `runner` it carries a runner
    // behaviour (the player's, on its win run, unless `opponent`).
    Player* send(Vector3 from, bool runner, bool opponent = false) {
        GameObject& o =
            g.world.createObject(runner ? (opponent ? "Enemy" : "Player") : "Ball", nullptr, false);
        o.tag = runner ? (opponent ? "Enemy" : "Player") : "Ball";
        o.transform().setPosition(from);
        auto& body = o.addComponent<Rigidbody>();
        body.useGravity = false;
        o.addComponent<SphereCollider>().setRadius(0.15f);
        Player* p = nullptr;
        if (runner) {
            p = &o.addComponent<Player>();
            p->setEnabled(false);  // the test moves it; only its flags matter to the zones
            p->IS_Main_Player = !opponent;
            p->isWin = true;
        }
        g.world.bringToLife(o);
        body.setVelocity({0.0f, 0.0f, 10.0f});
        return p;
    }
};

// The runner gets as far as its brain power carries it: it enters each zone it can afford,
// the last of them sets the multiplier, and the first it cannot afford ends its win run there.
TEST(MultiplierZones, TheRunnerReachesTheZonesItsBrainPowerAffords) {
    struct Case {
        float power;
        int multiplier;
        bool stopped;  // by a zone, before the end of the track
    };
    for (const Case c :
         {Case{1.0f, 1, true}, Case{5.0f, 2, true}, Case{6.0f, 6, true}, Case{12.0f, 10, false}}) {
        SCOPED_TRACE(c.power);
        End e;
        ASSERT_TRUE(e.source);
        playArea::instance->Cur_Brain_Power = c.power;
        Player* runner = e.send({0.0f, 1.0f, 0.0f}, true);
        e.g.seconds(2.0f);
        EXPECT_EQ(e.multiplier(), c.multiplier);
        EXPECT_EQ(runner->isGameOver, c.stopped);
    }
}

// With the zone scaling the payout, only the player's runner picks it: a stray ball, the
// opponent and a body bumping a solid zone leave it alone.
TEST(MultiplierZones, NothingButThePlayersRunnerSetsTheMultiplier) {
    End e;
    ASSERT_TRUE(e.source);
    playArea::instance->Cur_Brain_Power = 20.0f;
    e.send({0.0f, 1.0f, 0.0f}, false);
    Player* opponent = e.send({0.5f, 1.0f, 0.0f}, true, true);
    e.send({5.0f, 1.0f, 7.0f}, false);
    e.g.seconds(2.0f);
    EXPECT_EQ(e.multiplier(), 1);
    EXPECT_FALSE(opponent->isGameOver);
}

TEST(MultiplierZones, ABrainPowerNeedBelowZeroIsRefused) {
    Win_Reward_Check z;
    z.Brain_Power_Needed = -1;
    EXPECT_NE(Win_Reward_Check::validate(z).find("Brain_Power_Needed"), std::string::npos);
    z.Brain_Power_Needed = 0;
    EXPECT_EQ(Win_Reward_Check::validate(z), "");
}

}  // namespace
}  // namespace bl
