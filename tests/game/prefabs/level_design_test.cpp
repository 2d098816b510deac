// The shipped level raced from its Play button to the win with no steering: the pickup on the
// player's line raises the brain power, the finish gates on that line fold into the result,
// the win dialog shows that result as the reward, its meter swings through every multiplier
// until the video button freezes it, and the collect button pays the reward. Steered into the
// left lane after the first doors, the player meets a hazard and loses the level.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/arithmetic/nagative_obstacle.h"
#include "game/arithmetic/win_math_q.h"
#include "game/common/keys.h"
#include "game/level/play_area.h"
#include "game/race/level_manager.h"
#include "game/runner/player.h"
#include "platform/animation.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "tests/support/prefab_level.h"

namespace bl::test {
namespace {

GameObject* findNamed(PrefabLevel& level, const std::string& name) {
    for (const auto& o : level.g.world.objects())
        if (o->name == name) return o.get();
    return nullptr;
}

// The result one number, one operator and a second number give, as a player works it out.
int worked(int a, const std::string& op, int b) {
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    ADD_FAILURE() << "operator " << op << " is not one the centre gate offers";
    return 0;
}

TEST(ShippedLevelDesign, RunToTheWinFoldsTheCentreGatesIntoThePaidReward) {
    PrefabLevel level("PlayArea");
    ASSERT_TRUE(level.loaded());
    ASSERT_TRUE(playArea::instance);
    playArea& area = *playArea::instance;
    Player& player = *level.get<LevelManager>("Match_Manager").GetPlayer();
    Win_Math_Q& number = level.get<Win_Math_Q>("Number_Gate_1");
    Win_Math_Q& op = level.get<Win_Math_Q>("Operator_Gate_2");
    Win_Math_Q& brain = level.get<Win_Math_Q>("Brain_Gate_3");
    const std::vector<Win_Math_Q*> partners = {&level.get<Win_Math_Q>("Number_Gate_1_Left"),
                                               &level.get<Win_Math_Q>("Operator_Gate_2_Left"),
                                               &level.get<Win_Math_Q>("Number_Gate_3_Left")};
    const float startPower = area.Cur_Brain_Power;

    ASSERT_TRUE(level.under("Canvas", "Home_Screen/Play_Button").getComponent<Button>()->click());

    // The first pickup stands on the player's line before anything else can touch the power.
    ASSERT_TRUE(level.runUntil([&] { return player.transform().position().z > 11.0f; }, 10.0f));
    EXPECT_EQ(findNamed(level, "Brain_Power_Plus_1"), nullptr) << "the pickup is gone once taken";
    EXPECT_FLOAT_EQ(area.Cur_Brain_Power, startPower + 1.0f);

    GameObject& win = level.named("LevelComplete_Dialog");
    ASSERT_TRUE(level.runUntil([&] { return win.activeSelf(); }, 60.0f))
        << "no win; the player stopped at z " << player.transform().position().z;
    EXPECT_FALSE(level.named("LevelFail_Dialog").activeSelf());

    // Along the centre line: a number, an operator, then the brain power as it stood then
    // (nothing changes the power after the last pickup, well before the gates).
    EXPECT_TRUE(number.IS_ENTER && op.IS_ENTER && brain.IS_ENTER);
    for (const Win_Math_Q* partner : partners)
        EXPECT_FALSE(partner->IS_ENTER) << partner->gameObject().name << " is locked by its row";
    const int a = std::stoi(number.txt_->text);
    const int b = static_cast<int>(area.Cur_Brain_Power);
    EXPECT_EQ(area.NUMBER, (std::vector<int>{a, b}));
    EXPECT_EQ(area.OPERATOR, (std::vector<std::string>{op.Win_QUS}));
    const int reward = worked(a, op.Win_QUS, b);
    EXPECT_EQ(area.WIN_ANS_TOTAL, reward);
    EXPECT_EQ(level.named("WIN_ANS_TOTAL_TXT").getComponent<TextMesh>()->text, std::to_string(reward));
    EXPECT_EQ(level.named("Win_Reward_TXT").getComponent<Text>()->text, std::to_string(reward));
    EXPECT_EQ(level.named("Collect_Reward_TXT").getComponent<Text>()->text, std::to_string(reward));
    Text& bonus = *level.named("CollectBonus_2x_TXT").getComponent<Text>();
    EXPECT_EQ(bonus.text, std::to_string(reward * area.VIDEO_MTR_Multiply)) << "the dialog opens with its bonus";

    // The needle sweeps the whole scale: every multiplier shows on the bonus label in turn.
    std::set<int> seen;
    for (int i = 0; i < 150; ++i) {
        level.g.frames(1);
        seen.insert(area.VIDEO_MTR_Multiply);
        EXPECT_EQ(bonus.text, std::to_string(reward * area.VIDEO_MTR_Multiply)) << "frame " << i;
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));

    // Asking for the video freezes the needle, and with it the multiplier on the label.
    ASSERT_TRUE(level.named("Video_2X_Button").getComponent<Button>()->click());
    level.g.frames(2);
    const int frozen = area.VIDEO_MTR_Multiply;
    level.g.seconds(1.0f);
    EXPECT_FALSE(level.named("Arrow_MTR_OBJ").getComponent<Animation>()->isPlaying());
    EXPECT_EQ(area.VIDEO_MTR_Multiply, frozen);
    EXPECT_EQ(bonus.text, std::to_string(reward * frozen));

    // A plain collect shows the amount on the fly-in and pays it into the balance.
    const int balance = Settings::GetInt(keys::TOTAL_DIAMOND);
    ASSERT_TRUE(level.named("Collect_Button").getComponent<Button>()->click());
    EXPECT_EQ(level.named("Diamond_Amount_TXT").getComponent<Text>()->text, "+" + std::to_string(reward));
    EXPECT_TRUE(level.named("Diamond_Anim_Obj_Home_SC").activeInHierarchy()) << "the fly-in shows over the dialog";
    level.g.seconds(1.3f);  // the payment lands 1.2 s after the collect, the reload at 1.5 s
    EXPECT_EQ(Settings::GetInt(keys::TOTAL_DIAMOND), balance + reward);
}

TEST(ShippedLevelDesign, SwipingLeftAfterTheFirstDoorsRunsIntoAHazard) {
    PrefabLevel level("PlayArea");
    ASSERT_TRUE(level.loaded());
    playArea& area = *playArea::instance;
    Player& player = *level.get<LevelManager>("Match_Manager").GetPlayer();
    Nagative_Obstacle& hazard = level.get<Nagative_Obstacle>("Spike_Hazard_1");
    const float hazardZ = hazard.transform().position().z;
    ASSERT_TRUE(level.under("Canvas", "Home_Screen/Play_Button").getComponent<Button>()->click());
    ASSERT_TRUE(level.runUntil([&] { return player.transform().position().z > 22.0f; }, 20.0f));
    const float power = area.Cur_Brain_Power;

    ASSERT_TRUE(level.g.pointer.drag({700, 900}, {300, 900}, 2));
    GameObject& fail = level.named("LevelFail_Dialog");
    ASSERT_TRUE(level.runUntil([&] { return fail.activeSelf(); }, 10.0f))
        << "no loss; the player is at x " << player.transform().position().x << ", z "
        << player.transform().position().z;
    EXPECT_TRUE(hazard.IS_ONETIME);
    EXPECT_NEAR(player.transform().position().x, -1.0f, 0.05f);
    EXPECT_LT(player.transform().position().z, hazardZ + 1.0f) << "the run ends at the hazard";
    EXPECT_FLOAT_EQ(area.Cur_Brain_Power, power) << "a hazard leaves the brain power alone";
    EXPECT_FALSE(level.named("LevelComplete_Dialog").activeSelf());
}

}  // namespace
}  // namespace bl::test
