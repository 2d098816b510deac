#include "game/obstacles/target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/keys.h"
#include "platform/haptics.h"
#include "platform/settings.h"
#include "tests/support/race_groups.h"
#include "tests/support/race_world.h"
#include "tests/support/sound_rig.h"

namespace bl {
namespace {

using test::ToldObstacle;

// A target at z = 5 for a red group (and a second red group), with a haptics manager, and
// bodies thrown at it down the z axis.
template <class T>
struct TargetRange {
    test::RaceWorld g;
    test::SoundRig sounds{g};
    ToldObstacle* first = &g.world.createObject("First").addComponent<ToldObstacle>();
    ToldObstacle* second = &g.world.createObject("Second").addComponent<ToldObstacle>();
    test::GroupRig group;
    test::GroupRig group2;
    Ref<GameObject> target;

    explicit TargetRange(bool withSecond = false) {
        g.world.createObject("Haptics").addComponent<HapticManager>();
        group = test::buildGroup(g.world, true, *first, nullptr, "Group");
        group2 = test::buildGroup(g.world, true, *second, nullptr, "Group2");
        g.frames(20);  // both groups past their reset
        first->told.clear();
        second->told.clear();
        target = test::box(g.world, "Target", "Target", {0.0f, 1.0f, 5.0f}, {1.0f, 1.0f, 0.2f},
                           false, [&](GameObject& o) {
                               auto& t = o.addComponent<T>();
                               t.obstacleSystem = *group.system;
                               if (withSecond) t.obstacleSystem_2 = *group2.system;
                           });
        g.frames(1);
        g.audio.clear();
    }
    void throwAt(const std::string& tag, float x = 0.0f) {
        test::flyingBall(g.world, tag, {x, 1.0f, 3.0f}, {0.0f, 0.0f, 10.0f});
    }
    int buzzes() const {
        int n = 0;
        for (HapticKind k : g.haptics.events) n += k == HapticKind::Success ? 1 : 0;
        return n;
    }
};

TEST(TargetHit, BallsFlipTheGroupAndOnlyThePlayersAreRewarded) {
    struct Case {
        const char* tag;
        bool flips;
        int rewards;
    };
    const Case cases[] = {
        {"Ball", true, 1}, {"EnemyBall", true, 0}, {"Player", false, 0}, {"Particle", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        TargetRange<Target> r;
        r.throwAt(c.tag);
        r.g.seconds(1.0f);
        EXPECT_EQ(r.group.system->GetIsCurrentlyRed(), !c.flips);
        EXPECT_EQ(r.first->told, c.flips ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(r.g.audio.plays("Target"), c.rewards);
        EXPECT_EQ(r.buzzes(), c.rewards);
    }
}

TEST(TargetHit, VibrationFollowsItsSwitchButTheSoundDoesNot) {
    TargetRange<Target> r;
    Settings::SetInt(keys::VibrateOnOff, 1);
    r.throwAt("Ball");
    r.g.seconds(1.0f);
    EXPECT_EQ(r.g.audio.plays("Target"), 1);
    EXPECT_EQ(r.buzzes(), 0);
}

// The second group flips and repaints with the first, but its obstacle hears nothing; a
// second hit flips both back: there is no cool-down.
TEST(TargetHit, SecondGroupFlipsSilentlyAndEveryHitFlipsAgain) {
    TargetRange<Target> r(true);
    r.throwAt("EnemyBall");
    r.g.seconds(1.0f);
    EXPECT_FALSE(r.group.system->GetIsCurrentlyRed());
    EXPECT_FALSE(r.group2.system->GetIsCurrentlyRed());
    EXPECT_EQ(r.first->told, std::vector<bool>{false});
    EXPECT_TRUE(r.second->told.empty());

    r.throwAt("Ball");
    r.g.seconds(1.0f);
    EXPECT_TRUE(r.group.system->GetIsCurrentlyRed());
    EXPECT_TRUE(r.group2.system->GetIsCurrentlyRed());
    EXPECT_EQ(r.first->told, (std::vector<bool>{false, true}));
}

TEST(OneHitTarget, AnyBallOrRunnerFlipsItsGroupOnceAndRemovesIt) {
    struct Case {
        const char* tag;
        bool flips;
        int rewards;
    };
    const Case cases[] = {{"Ball", true, 1},
                          {"EnemyBall", true, 0},
                          {"Player", true, 0},
                          {"Enemy", true, 0},
                          {"Particle", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        TargetRange<OneHitTarget> r(true);
        r.throwAt(c.tag);
        r.g.seconds(1.0f);
        EXPECT_EQ(r.group.system->GetIsCurrentlyRed(), !c.flips);
        EXPECT_TRUE(r.group2.system->GetIsCurrentlyRed());  // the second group is not used
        EXPECT_EQ(static_cast<bool>(r.target), !c.flips);
        EXPECT_EQ(r.g.audio.plays("Target"), c.rewards);
    }
}

// Two balls landing in the same step: the target is only removed at the end of the frame,
// and must not flip its group a second time before then.
TEST(OneHitTarget, TwoBallsInOneStepFlipItOnce) {
    TargetRange<OneHitTarget> r;
    r.throwAt("Ball", -0.3f);
    r.throwAt("EnemyBall", 0.3f);
    r.g.seconds(1.0f);
    EXPECT_FALSE(r.group.system->GetIsCurrentlyRed());
    EXPECT_EQ(r.first->told, std::vector<bool>{false});
    EXPECT_FALSE(r.target);
}

}  // namespace
}  // namespace bl
