// The shipped first level raced from its Play button to the win by a player who answers,
// shoots and steers: the gates taken fold into the result, the zone its brain power carries
// it to scales that into the reward the board and the win dialog show (nothing below zero), its
// meter swings through every multiplier until the video button freezes it, and the collect button
// pays the reward. Steered onto the first spike instead, the player loses the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/arithmetic/nagative_obstacle.h"
#include "game/arithmetic/text_update_label.h"
#include "game/arithmetic/win_math_q.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/level/zone_payout.h"
#include "game/obstacles/target.h"
#include "game/race/level_manager.h"
#include "game/route/test_dist.h"
#include "game/runner/player.h"
#include "game/shooting/launcher_fps.h"
#include "platform/animation.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "tests/game/track/level_player.h"
#include "tests/support/prefab_level.h"

namespace bl::test {
namespace {

// The result one number, one operator and a second number give, as a player works it out.
int worked(int a, const std::string& op, int b) {
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    if (op == "/") return b == 0 ? 0 : a / b;
    ADD_FAILURE() << "operator " << op << " is not one the centre gate offers";
    return 0;
}

TEST(ShippedLevelDesign, RunToTheWinFoldsTheTakenGatesIntoThePaidReward) {
    LevelPlayer level(1, 4);
    ASSERT_TRUE(level.loaded());
    ASSERT_TRUE(playArea::instance);
    playArea& area = *playArea::instance;
    const LevelOutcome run = level.play(Style::Skilled);
    ASSERT_TRUE(run.won) << run.how;
    EXPECT_FALSE(level.named("LevelFail_Dialog"));

    // Both routes end at the finish line: the winner's bar is full, the opponent's behind it.
    const TEST_Dist* mine = nullptr;
    const TEST_Dist* theirs = nullptr;
    for (const TEST_Dist* t : FindObjectsOfType<TEST_Dist>())
        (t->gameObject().name == "Player" ? mine : theirs) = t;
    ASSERT_TRUE(mine && theirs);
    EXPECT_TRUE(mine->Target_Reached)
        << mine->Remain_Distance << " left of " << mine->ROUTE_KM_TOTAL;
    EXPECT_FALSE(theirs->Target_Reached);
    EXPECT_LT(mine->Remain_Distance / mine->ROUTE_KM_TOTAL,
              theirs->Remain_Distance / theirs->ROUTE_KM_TOTAL);
    EXPECT_NEAR(mine->ROUTE_KM_TOTAL, theirs->ROUTE_KM_TOTAL, 1.0f)
        << "the two routes are one race long";

    // One gate of each row, in the order of the rows: a number, an operator, then a number or
    // the brain power as it stood then.
    std::vector<const Win_Math_Q*> taken;
    for (Win_Math_Q* gate : FindObjectsOfType<Win_Math_Q>()) {
        ASSERT_TRUE(gate->Script_Var);
        EXPECT_FALSE(gate->IS_ENTER && gate->Script_Var->IS_ENTER)
            << gate->gameObject().name << ": both of a row";
        if (gate->IS_ENTER) taken.push_back(gate);
    }
    ASSERT_EQ(taken.size(), 3u);
    std::sort(taken.begin(), taken.end(), [](const Win_Math_Q* a, const Win_Math_Q* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    ASSERT_TRUE(taken[1]->IS_OPERATOR);
    const int a = std::stoi(taken[0]->Win_QUS);
    const int b = std::stoi(taken[2]->Win_QUS);
    EXPECT_EQ(area.NUMBER, (std::vector<int>{a, b}));
    EXPECT_EQ(area.OPERATOR, (std::vector<std::string>{taken[1]->Win_QUS}));
    const int result = worked(a, taken[1]->Win_QUS, b);
    // The runner gets as far into the zones as its brain power carries it (a zone of m needs
    // m), and that zone scales what the win pays.
    int zone = 1;
    for (int m : {2, 4, 6, 8, 10})
        if (area.Cur_Brain_Power >= static_cast<float>(m)) zone = m;
    const int reward = zonePayout(result, zone);
    EXPECT_EQ(area.WIN_ANS_TOTAL, result);
    EXPECT_EQ(area.Cur_Reward_Multiply, zone) << "brain power " << area.Cur_Brain_Power;
    EXPECT_EQ(level.named("LVL_TROPHY_TOTAL_TXT")->getComponent<TextMesh>()->text,
              "x" + labelNumber(zoneFactor(zone)) + " = " + std::to_string(reward))
        << "the board shows what the win pays";
    EXPECT_EQ(level.named("WIN_ANS_TOTAL_TXT")->getComponent<TextMesh>()->text,
              std::to_string(result));
    EXPECT_EQ(level.named("Win_Reward_TXT")->getComponent<Text>()->text, std::to_string(reward));
    EXPECT_EQ(level.named("Collect_Reward_TXT")->getComponent<Text>()->text,
              std::to_string(reward));
    Text& bonus = *level.named("CollectBonus_2x_TXT")->getComponent<Text>();
    EXPECT_EQ(bonus.text, std::to_string(reward * area.VIDEO_MTR_Multiply))
        << "the dialog opens with its bonus";

    // The needle sweeps the whole scale: every multiplier shows on the bonus label in turn.
    std::set<int> seen;
    for (int i = 0; i < 150; ++i) {
        level.g.frames(1);
        seen.insert(area.VIDEO_MTR_Multiply);
        EXPECT_EQ(bonus.text, std::to_string(reward * area.VIDEO_MTR_Multiply)) << "frame " << i;
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));

    // Asking for the video freezes the needle, and with it the multiplier on the label.
    ASSERT_TRUE(level.named("Video_2X_Button")->getComponent<Button>()->click());
    level.g.frames(2);
    const int frozen = area.VIDEO_MTR_Multiply;
    level.g.seconds(1.0f);
    EXPECT_FALSE(level.named("Arrow_MTR_OBJ")->getComponent<Animation>()->isPlaying());
    EXPECT_EQ(area.VIDEO_MTR_Multiply, frozen);
    EXPECT_EQ(bonus.text, std::to_string(reward * frozen));
    EXPECT_EQ(level.named("Video_Multiply_TXT")->getComponent<Text>()->text,
              "VIDEO x" + std::to_string(frozen))
        << "the video button shows the multiplier it pays";

    // A plain collect shows the amount on the fly-in and pays it into the balance.
    const int balance = Settings::GetInt(keys::TOTAL_DIAMOND);
    ASSERT_TRUE(level.named("Collect_Button")->getComponent<Button>()->click());
    EXPECT_EQ(level.named("Diamond_Amount_TXT")->getComponent<Text>()->text,
              "+" + std::to_string(reward));
    EXPECT_TRUE(level.named("Diamond_Anim_Obj_Home_SC")) << "the fly-in shows over the dialog";
    level.g.seconds(1.3f);  // the payment lands 1.2 s after the collect, the reload at 1.5 s
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), balance + reward);
}

// The first spike of level 1 stands in the right lane after the first obstacle group: a
// runner steered there and left alone ends the run on it.
TEST(ShippedLevelDesign, SteeringIntoASpikeLosesTheLevel) {
    PrefabLevel level("PlayArea");
    ASSERT_TRUE(level.loaded());
    playArea& area = *playArea::instance;
    Player& player = *level.get<LevelManager>("Match_Manager").GetPlayer();
    Nagative_Obstacle* hazard = nullptr;
    for (Nagative_Obstacle* h : FindObjectsOfType<Nagative_Obstacle>())
        if (!hazard || h->transform().position().z < hazard->transform().position().z) hazard = h;
    ASSERT_TRUE(hazard);
    const float hazardZ = hazard->transform().position().z;
    const float hazardX = hazard->transform().position().x;
    ASSERT_TRUE(level.under("Canvas", "Home_Screen/Play_Button").getComponent<Button>()->click());
    // Shoot each red target the aim line meets once (a second ball would flip it back), so
    // the groups let the runner through.
    LauncherFPS& launcher = *player.gameObject().getComponentInChildren<LauncherFPS>();
    int sinceShot = 100;
    auto shootRed = [&] {
        if (++sinceShot < 20 || !launcher.tp->hitSomething() || !launcher.tp->hitInfo3D().collider)
            return;
        const Target* t = launcher.tp->hitInfo3D().collider->gameObject().getComponent<Target>();
        if (t && t->GetObstacleSystem()->GetIsCurrentlyRed()) {
            launcher.launchNow();
            sinceShot = 0;
        }
    };
    ASSERT_TRUE(level.runUntil(
        [&] {
            shootRed();
            return player.transform().position().z > hazardZ - 6.0f;
        },
        30.0f))
        << "stuck at z " << player.transform().position().z << " before the spike at z " << hazardZ
        << "; aim meets "
        << (launcher.tp->hitSomething() && launcher.tp->hitInfo3D().collider
                ? launcher.tp->hitInfo3D().collider->gameObject().name
                : std::string("nothing"))
        << " at " << launcher.tp->hitInfo3D().point.y << " " << launcher.tp->hitInfo3D().point.z;
    const float power = area.Cur_Brain_Power;
    if (hazardX > player.transform().position().x)
        ASSERT_TRUE(level.g.pointer.drag({300, 900}, {700, 900}, 2));
    else
        ASSERT_TRUE(level.g.pointer.drag({700, 900}, {300, 900}, 2));
    GameObject& fail = level.named("LevelFail_Dialog");
    ASSERT_TRUE(level.runUntil([&] { return fail.activeSelf(); }, 10.0f))
        << "no loss; the player is at x " << player.transform().position().x << ", z "
        << player.transform().position().z;
    EXPECT_TRUE(hazard->IS_ONETIME);
    EXPECT_NEAR(player.transform().position().x, hazardX, 0.05f);
    EXPECT_LT(player.transform().position().z, hazardZ + 1.0f) << "the run ends at the hazard";
    EXPECT_FLOAT_EQ(area.Cur_Brain_Power, power) << "a hazard leaves the brain power alone";
    EXPECT_FALSE(level.named("LevelComplete_Dialog").activeSelf());
}

}  // namespace
}  // namespace bl::test
