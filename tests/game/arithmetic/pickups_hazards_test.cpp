// Brain-power pickups and hazards on the lane: a pickup grows into its shield, rocks while the
// game runs at normal speed and changes the brain power once; a hazard ends the run once.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "game/arithmetic/collect_object.h"
#include "game/arithmetic/nagative_obstacle.h"
#include "tests/game/arithmetic/lane_fixture.h"

namespace bl {
namespace {

TEST(Pickups, APickupTakesItsShieldAndGrows) {
    struct Case {
        const char* pickup;
        const char* shield;
        float yaw;
    };
    for (const Case c :
         {Case{"PlusPickup", "M_ShieldGreen", 30.0f}, Case{"MinusPickup", "M_ShieldRED", 0.0f}}) {
        SCOPED_TRACE(c.pickup);
        test::Lane lane(1);
        GameObject& pickup = *lane.find(c.pickup);
        EXPECT_EQ(pickup.transform().localScale(), Vector3(3, 3, 3));
        GameObject* shield = lane.find(c.shield);
        ASSERT_NE(shield, nullptr);
        EXPECT_EQ(shield->transform().parent(), &pickup.transform());
        EXPECT_EQ(
            lane.count(std::string(c.pickup) == "PlusPickup" ? "M_ShieldRED" : "M_ShieldGreen"), 1);
        // Spawned at the pickup's placement, and kept there as its child (unit world scale).
        EXPECT_EQ(shield->transform().position(), pickup.transform().position());
        EXPECT_NEAR(shield->transform().lossyScale().x, 1.0f, 1e-5f);
        EXPECT_NEAR(shield->transform().eulerAngles().y, c.yaw, 1e-3f);
    }
}

TEST(Pickups, TouchingAPickupChangesTheBrainPowerOnceAndRemovesIt) {
    struct Case {
        const char* pickup;
        float power, wantPower;
        const char* sound;
        const char* reaction;
    };
    const Case cases[] = {
        {"PlusPickup", 6.0f, 7.0f, "Plus", "right"},
        {"MinusPickup", 1.0f, 0.0f, "Minus", "wrong"},
        // Nothing left to take: the run goes on, the reaction and sound still come.
        {"MinusPickup", 0.0f, 0.0f, "Minus", "wrong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pickup) + " at " + std::to_string(c.power));
        test::Lane lane(1);
        lane.level->Cur_Brain_Power = c.power;
        const Vector3 at = lane.find(c.pickup)->transform().position();
        lane.touch(lane.match->player, c.pickup);
        EXPECT_EQ(lane.level->Cur_Brain_Power, c.wantPower);
        EXPECT_EQ(lane.reaction(), c.reaction);
        EXPECT_EQ(lane.find(c.pickup), nullptr);
        ASSERT_EQ(lane.count("Collect_Effect"), 1);
        EXPECT_EQ(lane.find("Collect_Effect")->transform().position(), at);
        EXPECT_EQ(lane.g.audio.plays(c.sound), 1);
        EXPECT_EQ(lane.g.audio.plays("Click"), 1);
        EXPECT_EQ(lane.g.haptics.events.size(), 1u);
        EXPECT_FALSE(lane.match->player.player->isGameOver);
        lane.g.seconds(1.5f);
        EXPECT_FALSE(lane.match->restart->activeSelf());
    }
}

TEST(Pickups, WithoutALevelControllerAPickupStillGoesWithItsEffectAndClick) {
    test::Lane lane(1);
    Destroy(lane.level->gameObject());
    lane.g.frames(1);
    lane.touch(lane.match->player, "PlusPickup");
    EXPECT_EQ(lane.find("PlusPickup"), nullptr);
    EXPECT_EQ(lane.count("Collect_Effect"), 1);
    EXPECT_EQ(lane.g.audio.plays("Click"), 1);
    EXPECT_EQ(lane.g.audio.plays("Plus"), 0);
    EXPECT_EQ(lane.g.haptics.events.size(), 1u);
}

TEST(PickupsAndHazards, TheOpponentTouchingThemChangesNothing) {
    for (const char* name : {"PlusPickup", "MinusPickup", "Hazard"}) {
        SCOPED_TRACE(name);
        test::Lane lane(1);
        lane.touch(lane.match->enemy, name);
        EXPECT_NE(lane.find(name), nullptr);
        EXPECT_EQ(lane.level->Cur_Brain_Power, 1.0f);
        EXPECT_FALSE(lane.match->player.player->isGameOver);
        EXPECT_FALSE(lane.match->enemy.player->isGameOver);
        EXPECT_TRUE(lane.g.audio.events().empty());
        EXPECT_EQ(lane.reaction(), "");
    }
}

// The swing, from the tilt the pickup was placed with: Value degrees a frame towards +z until past
// +10, then back until past -10. At any time scale other than 1 it holds, and resumes from where it
// stood.
TEST(Pickups, APickupRocksOnlyAtNormalSpeed) {
    test::Lane lane(1);
    GameObject& minus = *lane.find("MinusPickup");
    auto* rock = minus.getComponent<Collect_Object>();
    // Placed tilted by -4 degrees and rocked for the fixture's two frames so far.
    const float before = rock->angle.z;
    EXPECT_FLOAT_EQ(before, -4.0f + 2 * 0.5f);
    lane.g.frames(4);
    EXPECT_FLOAT_EQ(rock->angle.z, before + 4 * 0.5f);
    for (float scale : {0.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        Time::setTimeScale(scale);
        const float held = rock->angle.z;
        lane.g.frames(10);
        EXPECT_EQ(rock->angle.z, held);
        Time::setTimeScale(1.0f);
    }
    // Up to just past +10, then the turn.
    float peak = rock->angle.z;
    for (int i = 0; i < 200 && rock->Left; ++i) {
        lane.g.frames(1);
        peak = std::max(peak, rock->angle.z);
    }
    EXPECT_FLOAT_EQ(peak, 10.5f);
    EXPECT_TRUE(rock->right);
    float trough = rock->angle.z;
    for (int i = 0; i < 200 && rock->right; ++i) {
        lane.g.frames(1);
        trough = std::min(trough, rock->angle.z);
    }
    EXPECT_FLOAT_EQ(trough, -10.5f);
    EXPECT_TRUE(rock->Left);
    EXPECT_NEAR(minus.transform().localEulerAngles().z, 360.0f - 10.5f, 1e-3f);
}

// A rocking pickup keeps the yaw-and-pitch part of its turn and puts the roll after it: that
// has to be the turn its three angles give, to the bit, or its pose would drift from the one
// it has always had.
TEST(Pickups, TheKeptTiltThenTheRollIsTheAnglesTurnExactly) {
    for (const Vector3 a : {Vector3(0, 0, -3.5f), Vector3(0, 30, 10.5f), Vector3(7.25f, 0, -10.5f),
                            Vector3(12, 201, 0.5f), Vector3(-0.0f, 359.5f, -0.0f)}) {
        SCOPED_TRACE(a.x + a.y + a.z);
        const Quaternion want = Quaternion::Euler(a);
        const Quaternion got = (Quaternion::AngleAxis(a.y, Vector3::up()) *
                                Quaternion::AngleAxis(a.x, Vector3::right())) *
                               Quaternion::AngleAxis(a.z, Vector3::forward());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.x), std::bit_cast<std::uint32_t>(want.x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.y), std::bit_cast<std::uint32_t>(want.y));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.z), std::bit_cast<std::uint32_t>(want.z));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got.w), std::bit_cast<std::uint32_t>(want.w));
    }
}

TEST(Hazards, AHazardEndsTheRunAsADeathOnceWhateverTheBrainPower) {
    test::Lane lane(1);
    lane.level->Cur_Brain_Power = 5.0f;
    lane.touch(lane.match->player, "Hazard");
    Player& runner = *lane.match->player.player;
    EXPECT_TRUE(runner.IS_Obstacle);
    EXPECT_TRUE(runner.isGameOver);
    EXPECT_EQ(lane.match->player.skin->currentClip(), "death");
    EXPECT_EQ(lane.level->Cur_Brain_Power, 5.0f);
    EXPECT_EQ(lane.reaction(), "wrong");
    EXPECT_TRUE(lane.log.contains("GAme Over"));
    EXPECT_NE(lane.find("Hazard"), nullptr);
    const std::size_t vibrations = lane.g.haptics.events.size();
    ASSERT_FALSE(lane.g.haptics.events.empty());
    EXPECT_EQ(lane.g.haptics.events.back(), HapticKind::Vibrate);
    lane.g.seconds(1.5f);
    EXPECT_TRUE(lane.match->restart->activeSelf());

    // A second touch of the same hazard does nothing more.
    lane.leave(lane.match->player);
    lane.g.audio.clear();
    const std::size_t lines = lane.log.lines().size();
    lane.touch(lane.match->player, "Hazard");
    EXPECT_EQ(lane.log.lines().size(), lines);
    EXPECT_EQ(lane.g.haptics.events.size(), vibrations);
    EXPECT_TRUE(lane.g.audio.events().empty());
}

}  // namespace
}  // namespace bl
